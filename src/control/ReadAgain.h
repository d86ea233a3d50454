#pragma once
// The game read again while clicking: after a pair, until the game has shown whether it
// moves its tiles (and after every pair where it does); when the model has no pair left
// after pairs were clicked (the game may have lost clicks, or rearranged its tiles); when a
// trial pair awaits its verdict; and while a stuck game is looked at. What the game shows
// becomes the model only when it can be explained as the same game further on; otherwise
// the model stays as it was.
#include <cstdint>

struct AppState;

// A game that took none of the clicks since it was last read while clicking (it lost them
// all while busy) shows the very same board again. It is played again from that reading,
// this many times in a row at most. After F4's own reading once, after retryAfterF4Ms: a
// board unchanged since then may be a game still busy after the person's own join, or one
// that ignores the tool.
inline constexpr std::int32_t unchangedReadingsAllowed = 2;
// After an unchanged reading is taken, one pair is clicked, then the game is read again.
inline constexpr std::int32_t pairsAfterUnchangedReading = 1;

enum class ReadAgain {
    furtherOn,   // taken: fewer tiles, each explained by the last reading taken (where the
                 // game moves its tiles: the tiles less the pair, wherever they went)
    rearranged,  // taken: the same tiles rearranged among the same cells
    unchanged,   // taken: the game shows what the model was read from (as unchanged
                 // readings admit, as a trial's verdict, or to give pictures that were
                 // read again their kinds)
    drawing,     // not taken: the game is still drawing (the picture changes, something is
                 // drawn over the board): looked at again soon
    refused,     // not the same game further on: the model stays
    noPicture,   // the game gave no picture (a secure desktop, the lock screen): no answer
};

// Captures the game window (the one read at F4, never another) and classifies the
// picture; judges it against the model. A tile of the tool's last pair that shows another
// picture of its own is the same tile, marked as selected. After a reading that was not
// taken, the next is judged only when it shows the same as that one. A blank learned from
// a board that the run has not confirmed is confirmed by a reading that shows a pair gone.
// A reading taken after pairs teaches whether the game moves its tiles and the spacing its
// pairs need.
ReadAgain readGameAgain(AppState& state);
