#pragma once
// When the tool's model of the board has no pair left but pairs were clicked since the
// board was read, the game may still hold tiles: clicks it missed while busy, or tiles it
// rearranged because none could be joined. Then the tool reads the game once more and
// goes on from what it really shows, instead of leaving it to another F4.
#include <cstdint>

#include "board/Board.h"

struct AppState;
struct GameReading;

// The game gets this long after the last click before it is read: time to take the last
// clicks and to finish drawing the removals (and any link animation).
inline constexpr std::int64_t readAgainAfterMs = 300;
// A game that took none of the clicks since it was last read while clicking (it lost them
// all while busy) shows the very same board again. It is played again from that reading,
// this many times in a row at most. Never after F4's own reading: a board unchanged since
// then may well be a new round of the same tiles.
inline constexpr std::int32_t unchangedReadingsAllowed = 2;

// Whether the model may have parted from the game: pairs were clicked since the board was
// last read.
bool mayHavePartedFromGame(const GameReading& reading);
// Whether the game has had readAgainAfterMs since the last click.
bool gameHasSettled(const GameReading& reading, std::int64_t nowMs);

enum class ReadAgain {
    taken,      // the reading is the Board now
    refused,    // not the same game further on: the Board stays as it was
    noPicture,  // the game gave no picture (a secure desktop, the lock screen): no answer
};

// Captures the game window (the one read at F4, never another) and classifies the
// picture; the reading becomes the Board only when it is the same game further on, or
// unchanged as unchangedReadingsAllowed admits. The blank learned earlier is kept. Taken
// or refused, the board counts as read: the next reading comes after more pairs were
// clicked, or at the next F4. Without a picture nothing counts: it is read again later.
ReadAgain readGameAgain(AppState& state);

// After an unchanged reading is taken (the game took none of the clicks, or it hangs, or
// the round ended on the clock), one pair is clicked, then the game is read again.
inline constexpr std::int32_t pairsAfterUnchangedReading = 1;

// The capture and classification of a reading while clicking, into a Board of its own;
// false when the game gave no picture.
bool captureReading(AppState& state, Board& reading, std::int32_t& kinds);
// The reading becomes the Board, as a reading taken while clicking.
void takeReading(AppState& state, Board& reading, std::int32_t kinds);
