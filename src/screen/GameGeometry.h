#pragma once
// What the tool relies on of the game window, in one place: its caption, where its
// tiles are drawn (for reading) and where a tile is picked (for clicking). All offsets
// are from the window's outer top-left corner, frame and caption bar included.
#include <cstdint>

namespace game {

// UTF-8; the Windows layer converts it to UTF-16 for FindWindowW.
inline constexpr const char* windowCaption = "QQ游戏 - 连连看角色版";

inline constexpr std::int32_t columns = 19;
inline constexpr std::int32_t rows = 11;

// Tile pictures: a 26 x 30 rectangle in each 31 x 35 slot.
inline constexpr std::int32_t tileWidth = 26;
inline constexpr std::int32_t tileHeight = 30;
inline constexpr std::int32_t tileLeft(std::int32_t column) { return (column - 1) * 31 + 14; }
inline constexpr std::int32_t tileTop(std::int32_t row) { return (row - 1) * 35 + 185; }

// Click points. A geometry of their own: the row pitch is 34, not the pictures' 35.
inline constexpr std::int32_t clickX(std::int32_t column) { return 31 * column + 13 - 15; }
inline constexpr std::int32_t clickY(std::int32_t row) { return 34 * row + 180 - 17; }

}  // namespace game
