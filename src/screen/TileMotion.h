#pragma once
// Many games move their tiles after a join: the tiles of a column fall to fill the gap, or
// a row closes up. What one pair showed of that, read from the board before it and after.
#include <cstdint>

#include "board/Board.h"
#include "utils/ByteBuffer.h"

enum class PairShowed {
    notTaken,  // the game still shows as many tiles: nothing to tell
    still,     // the pair went, and every other tile stayed on its cell
    moved,     // the pair went, and tiles left their cells or came onto others
};

// The sides of a cell, along its column and its row.
enum SidesOf : std::uint8_t { tileAbove = 1, tileBelow = 2, tileLeft = 4, tileRight = 8 };
inline constexpr std::uint8_t everySide = tileAbove | tileBelow | tileLeft | tileRight;

// The sides of the pair's cells (cell numbers) on which the board has other tiles (kinds):
// where a game that moves its tiles after a join would have shifted some.
std::uint8_t sidesWithTiles(const Board& board, const std::int32_t (&pair)[2]);

// `previous` is what the game showed before the pair (cell numbers) was clicked, `next`
// after; tiles are the cells that do not show the blank.
PairShowed whatThePairShowed(const Board& previous, const Board& next, const ByteBuffer& blank,
                             const std::int32_t (&pair)[2]);

// Whether tiles left their cells between two readings: a cell that held a tile and was
// not clicked (`clicked`: whether each cell number was) shows none, or a cell shows a
// picture that one of the tiles had where it showed another or none.
bool tilesLeftTheirCells(const Board& previous, const Board& next, const ByteBuffer& blank,
                         const bool (&clicked)[Board::cellCount + 1]);
