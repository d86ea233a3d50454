#pragma once
// The process-wide objects, created once at start-up and released by cleanUp, in three
// groups: what was read of the game, what was learned of its rule, the game window, and
// the run of the auto-clicking.
#include <cstdint>

#include "board/Board.h"
#include "board/LinkRule.h"
#include "control/BetweenReadings.h"
#include "control/GameView.h"
#include "control/HandWatch.h"
#include "control/PairSpacing.h"
#include "control/Pause.h"
#include "control/Platform.h"
#include "screen/Bitmap.h"
#include "utils/ByteBuffer.h"

// The tool's reading of the game: its model of the board and what it was read from.
struct GameReading {
    // The model: each cell's picture as the last reading taken showed it, and its kind,
    // set to 0 once the tool has clicked its pair.
    Board board;
    Bitmap screenImage;           // the last capture
    ByteBuffer blankPattern;      // the image of a blank position, once a reading confirmed it
    std::int32_t kindCounter = 0; // the last kind handed out
    // The tool's last clicked pair (cell numbers, 0 for none), kept across F4: where the
    // game may still show a tile selected.
    std::int32_t lastPair[2]{};
};

// What the tool learns of the game's own rule, once per run of the program: whether it
// joins pairs by a path round the outside of the board, and how fast it takes pairs.
struct LearnedRule {
    LinkRule link = LinkRule::inside;  // the rule pairs are searched by
    bool known = false;                // the game has shown its rule: no more trials
    std::int32_t refusedTrials = 0;    // trial pairs that a reading showed the game left
    // How long after a pair the next may follow: a game busy after each join loses the
    // clicks that come sooner. Learned like the rule, kept across F4.
    PairSpacing spacing;
};

// The game's window.
struct GameWindow {
    WindowHandle targetWindow{};  // the game window at the last capture, or nullptr
    Rect targetRect;              // its rectangle, read before each pair
    GameReach reach = GameReach::notFound;  // what the last capture found of it
    // Where the look before a pair found the clicks of its two cells reaching the game:
    // the places the clicks go to.
    ScreenPoint places[2]{};
};

// The run of the auto-clicking.
struct Run {
    // The period of the auto-click timer, as last written: 0 means stopped. It is the
    // one place that says whether auto-clicking runs.
    std::int32_t timerPeriod = 0;
    // While started: why the last pair found was held back (the caption says so), or
    // none. Written only by setPause.
    PauseReason pause = PauseReason::none;
    HandWatch hand;  // the person's mouse, while auto-clicking runs
    std::int32_t hotkeyId = 0;  // 33001 once F4 is registered
    // The mouse watch and the fine timer are held (taken at the start, given back at a
    // stop, or while the run has nothing left to click).
    bool holding = false;
    // The program has met a fatal error: no handler of the control logic runs any more.
    bool ended = false;
};

struct AppState {
    GameReading reading;
    LearnedRule learned;
    GameWindow game;
    Run run;
    BetweenReadings between;

    Platform* platform = nullptr;
    Controls* controls = nullptr;
};
