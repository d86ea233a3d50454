#pragma once
// Two readings of the game compared: is the second the same game further on?
#include <cstdint>

#include "board/Board.h"
#include "utils/ByteBuffer.h"

// Cells that may show a picture beyond its count on the last reading: a selection mark,
// a tile caught in its removal.
inline constexpr std::int32_t newPictureCellsAllowed = 2;

enum class Reading {
    furtherOn,  // the same game further on: fewer tiles, and at most newPictureCellsAllowed
                // cells holding a picture beyond the number of times it was there before
    unchanged,  // every cell shows what it showed before
    other,      // a new round, a result screen, a dialog drawn over the board, the lobby
};

// What `next` shows against `previous`. Tiles are the cells whose image differs from
// `blank`; pictures are compared as the classifier compares them, byte for byte. Tiles
// removed and tiles rearranged are the same game further on, with room for a selection
// mark or a tile caught in its removal.
Reading compareReadings(const Board& previous, const Board& next, const ByteBuffer& blank);


// Whether `next` shows the tiles of `previous` rearranged among the cells that held them:
// tiles on exactly the same cells, each picture on as many of them as before, and not
// every cell as before. A stuck game does that; a new round does not.
bool sameTilesRearranged(const Board& previous, const Board& next, const ByteBuffer& blank);
