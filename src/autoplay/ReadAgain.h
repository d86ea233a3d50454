#pragma once
// When the tool's model of the board has no pair left but pairs were clicked since the
// board was read, the game may still hold tiles: clicks it missed while busy, or tiles it
// rearranged because none could be joined. Then the tool reads the game once more and
// goes on from what it really shows, instead of leaving it to another F4.
#include <cstdint>

#include "board/Board.h"
#include "utils/ByteBuffer.h"

struct AppState;

// The game gets this long after the last click before it is read: time to take the last
// clicks and to finish drawing the removals (and any link animation).
inline constexpr std::int64_t readAgainAfterMs = 300;
// Cells that may show a picture beyond its count on the last reading: a selection mark,
// a tile caught in its removal.
inline constexpr std::int32_t newPictureCellsAllowed = 2;

// A game that took none of the clicks since it was last read while clicking (it lost them
// all while busy) shows the very same board again. It is played again from that reading,
// this many times in a row at most. Never after F4's own reading: a board unchanged since
// then may well be a new round of the same tiles.
inline constexpr std::int32_t unchangedReadingsAllowed = 2;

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

// Whether the model may have parted from the game: pairs were clicked since the board was
// last read.
bool mayHavePartedFromGame(const AppState& state);
// Whether the game has had readAgainAfterMs since the last click.
bool gameHasSettled(const AppState& state, std::int64_t nowMs);

// Captures the game window (the one read at F4, never another) and classifies the
// picture; the reading becomes the Board only when it is the same game further on, or
// unchanged as unchangedReadingsAllowed admits. The blank learned earlier is kept. Either
// way the board counts as read: the next reading comes after more pairs were clicked, or
// at the next F4. True when the Board was replaced.
bool readGameAgain(AppState& state);
