#pragma once
// What the run does between two readings of the game, as one small state machine: its
// phases, and every move from one to another in BetweenReadings.cpp.
//
// The pace timer clicks the model's pairs, one per tick. When the model has none left the
// game is read again, on a wake-up timer of the tool's own so that the waits hold in real
// time whatever the pace: 300 ms after the last click, then every half second while what
// the game shows cannot be taken, for up to three seconds of time in which the tool could
// look. F4 starts it afresh from F4's reading; every stop ends it, leaving nothing in
// flight. What the run learned from readings it took (the game's rule, the blank) lies
// elsewhere and outlives it.
#include <cstdint>

#include "board/Board.h"
#include "utils/ByteBuffer.h"

struct AppState;

enum class Phase {
    playing,   // clicking the model's pairs, one per tick of the pace
    settling,  // pairs were clicked and the model has none left: the game is read soon
    judging,   // a pair that only a path round the outside joins was clicked: the next
               // reading taken tells whether the game joins that way
    looking,   // what the game showed could not be taken, or it has tiles and no pair:
               // it is looked at again every half second, for a while
    done,      // nothing left to click: stopped, or running on clicking nothing
};

// The game gets this long after the last click before it is read: time to take the last
// clicks and to draw the removals.
inline constexpr std::int64_t readAgainAfterMs = 300;
// A game that cannot be taken as it shows is looked at this often, for this much time in
// which the tool could look (not paused): a stuck game rearranges its tiles, and games
// animate that.
inline constexpr std::int64_t lookEveryMs = 500;
inline constexpr std::int64_t lookForMs = 3000;
// While the tool may not look (the person at the mouse, the game covered or hidden), the
// wake-up checks again this often.
inline constexpr std::int64_t recheckEveryMs = 100;

struct BetweenReadings {
    Phase phase = Phase::playing;
    // Since the last reading taken: the pairs clicked, and when the last click went in.
    std::int32_t pairsSinceReading = 0;
    std::int64_t lastClickMs = 0;
    // Pairs that may still be clicked before the game is read; -1: any number.
    std::int32_t pairsBeforeReading = -1;
    // Whether the model is a reading taken while clicking (not F4's), and how many of the
    // readings taken in a row since then showed the game unchanged.
    bool readWhileClicking = false;
    std::int32_t unchangedReadings = 0;
    // Judging: the trial pair, which stays in the model until a reading shows it gone.
    CellPoint trial[2]{};
    // The tile that the game shows selected (cell number), as a reading showed it; 0: none.
    std::int32_t selected = 0;
    // Settling, judging, looking: when the next reading is due, how many were made in this
    // phase, the time looked so far (paused time not counted) and the last wake-up.
    std::int64_t nextReadMs = 0;
    std::int32_t readings = 0;
    std::int64_t lookedMs = 0;
    std::int64_t lastWakeMs = 0;
    bool lastWakePaused = false;
    // After a reading that could not be taken, the next is judged only when it shows what
    // this one showed: the game has settled, and nothing half-drawn is taken.
    Board lastLook;
    bool lastLookSet = false;
    // The blank learned from a reading that the run has not taken as the board yet (F4's
    // without a pair: the lobby, a result screen). Confirmed, it becomes the blank; the
    // next F4 or stop drops it.
    ByteBuffer pendingBlank;
};

// F4's reading is the model: the run starts afresh from it (the pending blank kept).
void beginRun(AppState& state);
// Every stop: nothing stays in flight, and the wake-up timer is cancelled.
void endRun(AppState& state);

// The pace tick found nothing to click in the model: the next phase.
void modelRanOut(AppState& state);
// A pair of the model was clicked; a trial pair was clicked.
void pairClicked(AppState& state);
void trialClicked(AppState& state, CellPoint first, CellPoint second);
// The wake-up timer: the reading that is due, or a check while the tool may not look.
void onWake(AppState& state);
