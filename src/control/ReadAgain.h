#pragma once
// The game read again while clicking: when the model has no pair left after pairs were
// clicked (the game may have lost clicks, or rearranged its tiles), when a trial pair
// awaits its verdict, and while a stuck game is looked at. What the game shows becomes the
// model only when it can be explained as the same game further on; otherwise the model
// stays as it was.
#include <cstdint>

struct AppState;

// A game that took none of the clicks since it was last read while clicking (it lost them
// all while busy) shows the very same board again. It is played again from that reading,
// this many times in a row at most. Never after F4's own reading: a board unchanged since
// then may well be a new round of the same tiles.
inline constexpr std::int32_t unchangedReadingsAllowed = 2;
// After an unchanged reading is taken, one pair is clicked, then the game is read again.
inline constexpr std::int32_t pairsAfterUnchangedReading = 1;

enum class ReadAgain {
    furtherOn,   // taken: fewer tiles, each explained by the last reading taken
    rearranged,  // taken: the same tiles rearranged among the same cells
    unchanged,   // taken: the game shows what the model was read from (as unchanged
                 // readings admit, or as a trial's verdict)
    refused,     // not the same game further on, or not settled yet: the model stays
    noPicture,   // the game gave no picture (a secure desktop, the lock screen): no answer
};

// Captures the game window (the one read at F4, never another) and classifies the
// picture; judges it against the model. A tile of the tool's last pair that shows another
// picture of its own is the same tile, marked as selected. After a reading that was not
// taken, the next is judged only when it shows the same as that one. A blank learned from
// a board that the run has not confirmed is confirmed by a reading that shows a pair gone.
ReadAgain readGameAgain(AppState& state);
