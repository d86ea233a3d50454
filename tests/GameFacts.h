#pragma once
// The game window as measured on the game itself, written out for the tests. The fixtures
// and reference algorithms draw and read with these numbers, never with the tool's own
// geometry, so that a wrong number in the tool cannot move its tests along with it.
// Offsets are from the window's outer top-left corner; columns 1..19, rows 1..11.
namespace facts {

// The caption the game's window carries, UTF-8.
inline constexpr const char* caption = "QQ游戏 - 连连看角色版";

inline constexpr int columns = 19;
inline constexpr int rows = 11;

// The picture of cell (c, r): 26 x 30 pixels from (14 + 31(c - 1), 185 + 35(r - 1)).
inline constexpr int pictureWidth = 26;
inline constexpr int pictureHeight = 30;
inline constexpr int pictureLeft(int column) { return 14 + 31 * (column - 1); }
inline constexpr int pictureTop(int row) { return 185 + 35 * (row - 1); }

// Where the game takes a click on cell (c, r): (31c - 2, 34r + 163). Rows of clicks are
// 34 pixels apart, rows of pictures 35.
inline constexpr int clickX(int column) { return 31 * column - 2; }
inline constexpr int clickY(int row) { return 34 * row + 163; }

}  // namespace facts
