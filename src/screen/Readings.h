#pragma once
// Two readings of the game compared: is the second the same game further on?
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "utils/ByteBuffer.h"

// Unexplained tiles that a reading may show and still be the same game further on: a
// selection mark, a tile caught in its removal.
inline constexpr std::int32_t unexplainedCellsAllowed = 2;

enum class Reading {
    furtherOn,  // the same game further on: fewer tiles, and at most unexplainedCellsAllowed
                // cells unexplained
    unchanged,  // every cell shows what it showed before
    other,      // a new round, a result screen, a dialog drawn over the board, the lobby
};

// What `next` shows against `previous`. Tiles are the cells that do not show the blank
// (showsNoTile); pictures are compared as the classifier compares them, byte for byte. A tile
// of `next` is explained by a cell that held a tile in `previous` and by one more of its
// picture's count there: tiles removed, and tiles rearranged among the cells that held
// them, are the same game further on. Unexplained are tiles on cells that held none (a
// smaller round on other cells, a half-drawn round) and tiles beyond their picture's
// count (a selection mark, a tile caught in its removal); the cell numbers of those go to
// `unexplained` when given.
Reading compareReadings(const Board& previous, const Board& next, const ByteBuffer& blank,
                        std::vector<std::int32_t>* unexplained = nullptr);

// Whether `next` shows the tiles of `previous` rearranged among the cells that held them:
// tiles on exactly the same cells, each picture on as many of them as before, and not
// every cell as before. A stuck game does that; a new round does not.
bool sameTilesRearranged(const Board& previous, const Board& next, const ByteBuffer& blank);

// Whether `next` shows the tiles of `previous` less some of the tiles on the `clicked`
// cells, wherever the others moved: fewer tiles, no picture on more cells than before, and
// of each picture no more gone than it had clicked tiles; at most unexplainedCellsAllowed
// tiles unexplained (their cell numbers go to `unexplained`). A game that moves its tiles
// after a join (they fall, or close up a row) shows that after the pairs were joined.
bool tilesLessPairsMoved(const Board& previous, const Board& next, const ByteBuffer& blank,
                         const std::vector<std::int32_t>& clicked, std::vector<std::int32_t>* unexplained = nullptr);

// Games mark the selected tile, often over its picture. One of the cells of the tool's
// last clicked pair (`clicked`, cell numbers, 0 for none) that shows in `next` a picture
// that `previous` did not show there, seen nowhere else in `next`, where `previous` showed
// a tile, is that tile selected: it gets its picture and kind back (the kind of another
// cell with that picture, or a new one from `kindCounter`). Its cell number, or 0 when no
// cell or both cells look so.
std::int32_t selectedTile(const Board& previous, Board& next, const std::int32_t (&clicked)[2],
                          const ByteBuffer& blank, std::int32_t& kindCounter);
