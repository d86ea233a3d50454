#pragma once
// What the run does between two readings of the game, as one small state machine: its
// phases, and every move from one to another in BetweenReadings.cpp.
//
// F4 starts it: the game is captured until it has settled (a join the person just made
// may still be drawn), and that picture becomes the model. The pace timer clicks the
// model's pairs, one per tick. The game is read again, on a wake-up timer of the tool's own
// so that the waits hold in real time whatever the pace: after every pair until the game
// has shown whether it moves its tiles after a join (and after every pair for good where it
// does), and whenever the model has no pair left; a game still drawing is looked at again
// soon, one that cannot be taken every half second, for up to three seconds of time in
// which the tool could look. F4 starts it afresh; every stop ends it, leaving nothing in
// flight. What the run learned from readings it took (the game's rule, the blank, the
// spacing its pairs need) lies elsewhere and outlives it.
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "utils/ByteBuffer.h"

struct AppState;

enum class Phase {
    starting,  // F4 started the run: the game is captured until two captures agree
    playing,   // clicking the model's pairs, one per tick of the pace
    settling,  // pairs were clicked and the game is to be read before the next: soon
    judging,   // a pair that only a path round the outside joins was clicked: the next
               // reading taken tells whether the game joins that way
    looking,   // what the game showed could not be taken, or it has tiles and no pair:
               // it is looked at again, for a while
    done,      // nothing left to click: stopped, or running on clicking nothing
};

// Whether the game moves its tiles after a join (they fall, or rows close up), as this
// board has shown it. Each F4 finds it out afresh. Until it is known, the game is read after
// every pair that had tiles on a side where no pair has yet shown them staying in place.
enum class Motion {
    unknown,
    still,  // pairs went with other tiles on every side, each in its place: pairs are
            // played from the model
    moves,  // a pair moved tiles: the game is read after every pair
};

// F4: the game is captured again settledForMs later, then this often until two captures
// this far apart agree (and every one between) and nothing is drawn over its empty cells;
// after startReadForMs without that, the cells that stayed the same over the last two
// captures are read, and the others left out for a later reading.
inline constexpr std::int64_t startLookEveryMs = 100;
inline constexpr std::int64_t settledForMs = 300;
inline constexpr std::int64_t startReadForMs = 2000;
// The game gets this long after the last click before it is read: time to take the last
// clicks and to draw the removals.
inline constexpr std::int64_t readAgainAfterMs = 300;
// A game that is still drawing (a join's path, a fade, tiles on the move) is looked at
// again this soon; one that shows what cannot be taken, this often, for this much time in
// which the tool could look (not paused): a stuck game rearranges its tiles, and games
// animate that.
inline constexpr std::int64_t lookSoonMs = 100;
inline constexpr std::int64_t lookEveryMs = 500;
inline constexpr std::int64_t lookForMs = 3000;
// While the tool may not look (the person at the mouse, the game covered or hidden), the
// wake-up checks again this often.
inline constexpr std::int64_t recheckEveryMs = 100;
// A join is drawn (its path, the tiles fading) within this time: a reading that shows one
// is looked at again soon until then, and taken as it is after.
inline constexpr std::int64_t joinDrawnWithinMs = 1500;
// An unchanged reading right after F4's first pairs: the game may still be busy after the
// person's own join. The pairs are tried once more after this wait.
inline constexpr std::int64_t retryAfterF4Ms = 1000;
// A selection read longer ago than this is looked at again before a click relies on it:
// games let go of a selected tile by themselves after a while.
inline constexpr std::int64_t selectionFreshMs = 300;
// A picture that a reading could not explain on a cell that held a tile (a hint's frame, a
// mark) takes the kind its picture has once a capture this much later shows it again.
inline constexpr std::int64_t provisionalForMs = 300;

// A pair clicked since the last reading, when, and the sides of its cells that held other
// tiles (SidesOf in TileMotion.h).
struct ClickedPair {
    std::int32_t cells[2];
    std::int64_t atMs;
    std::uint8_t sides;
};

struct BetweenReadings {
    Phase phase = Phase::playing;
    // The start's reading is looked at again before the first pair.
    bool startToConfirm = false;
    // Since the last reading taken: the pairs clicked, and when the last click went in.
    std::int32_t pairsSinceReading = 0;
    std::vector<ClickedPair> clicked;
    std::int64_t lastClickMs = 0;
    // Pairs that may still be clicked before the game is read; -1: any number.
    std::int32_t pairsBeforeReading = -1;
    // No pair before this time: the spacing a busy game needs, the wait before a retry.
    std::int64_t nextPairMs = 0;
    // When the last pair that a reading showed taken was clicked; -1: none since F4.
    std::int64_t lastJoinMs = -1;
    // Whether the model is a reading taken while clicking (not F4's), and how many of the
    // readings taken in a row since then showed the game unchanged.
    bool readWhileClicking = false;
    std::int32_t unchangedReadings = 0;
    bool retriedAfterF4 = false;
    // What this board showed of its tiles after a join.
    Motion motion = Motion::unknown;
    std::uint8_t stillSides = 0;  // sides (SidesOf in TileMotion.h) on which tiles stayed
    // The reading due was called for by a pair with tiles on a side not yet shown still.
    bool motionCheck = false;
    // Judging: the trial pair, which stays in the model until a reading shows it gone, and
    // whether the reading taken showed it taken.
    CellPoint trial[2]{};
    bool trialTaken = false;
    // The tile that the game shows selected (cell number), as a reading showed it, and when
    // that reading was made; 0: none.
    std::int32_t selected = 0;
    std::int64_t selectedAtMs = 0;
    // Cells of the model whose picture a reading could not explain, given a kind of their
    // own for now, and when that reading's capture was made.
    std::vector<std::int32_t> provisional;
    std::int64_t provisionalAtMs = 0;
    // Starting, settling, judging, looking: when the next reading is due, how many were
    // made in this phase, the time looked so far (paused time not counted) and the last
    // wake-up.
    std::int64_t nextReadMs = 0;
    std::int32_t readings = 0;
    std::int64_t lookedMs = 0;
    std::int64_t lastWakeMs = 0;
    bool lastWakePaused = false;
    // The last capture that was not taken: a later one is judged only when it shows what
    // this one showed, and has for lookEveryMs (settledForMs at the start): the game has
    // settled, and nothing half-drawn is taken. Since when the captures have agreed.
    Board lastLook;
    bool lastLookSet = false;
    std::int64_t stillSinceMs = 0;
    // The blank learned from a reading that the run has not taken as the board yet (F4's
    // without a pair: the lobby, a result screen). Confirmed, it becomes the blank; the
    // next F4 or stop drops it.
    ByteBuffer pendingBlank;
};

// F4 started the run: the game is captured until it has settled, then read (the capture
// F4 made is the first).
void beginRun(AppState& state);
// Every stop: nothing stays in flight, and the wake-up timer is cancelled.
void endRun(AppState& state);
// Before the first pair after the start's reading: the game still shows what was read. A
// join still drawn may have stood still for the start's 300 ms and gone since (its tiles
// with it, others moved): then the start waits for the game again, and false. A board not
// wholly in view is not compared: the pair's own look decides.
bool startStillHolds(AppState& state);

// The pace tick found nothing to click in the model: the next phase.
void modelRanOut(AppState& state);
// A pair of the model was clicked; a trial pair was clicked.
void pairClicked(AppState& state, CellPoint first, CellPoint second);
void trialClicked(AppState& state, CellPoint first, CellPoint second);
// The wake-up timer: the reading that is due, or a check while the tool may not look.
void onWake(AppState& state);
