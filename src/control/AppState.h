#pragma once
// The process-wide objects, created once at start-up and released by cleanUp, in three
// groups: what was read of the game, what was learned of its rule, the game window, and
// the run of the auto-clicking.
#include <cstdint>

#include "board/Board.h"
#include "board/LinkRule.h"
#include "control/HandWatch.h"
#include "control/Pause.h"
#include "control/Platform.h"
#include "screen/Bitmap.h"
#include "utils/ByteBuffer.h"

// The tool's reading of the game and its bookkeeping.
struct GameReading {
    Board board;
    Bitmap screenImage;           // the last capture
    ByteBuffer blankPattern;      // the image of a blank position, once learned
    std::int32_t kindCounter = 0; // the last kind handed out
    // Since the board was last read from the game (F4, 按钮2, or a read while clicking):
    // how many pairs were clicked, the last of them at this time (Platform::nowMs).
    std::int32_t pairsSinceReading = 0;
    std::int64_t lastPairMs = 0;
    // Whether the Board is a reading taken while clicking (not F4's), and how many of the
    // readings taken in a row since then showed the game unchanged.
    bool readWhileClicking = false;
    std::int32_t unchangedReadings = 0;
    // Pairs that may still be clicked before the game is read again; -1: any number.
    std::int32_t pairsBeforeReading = -1;
    // Since when the reading has shown tiles but no pair that the tool may click (-1:
    // not so), and when the game was last looked at for its tiles rearranged.
    std::int64_t stuckSinceMs = -1;
    std::int64_t lastStuckLookMs = 0;
};

// What the tool learns of the game's own rule, once per run of the program: whether it
// joins pairs by a path round the outside of the board.
struct LearnedRule {
    LinkRule link = LinkRule::inside;  // the rule pairs are searched by
    bool known = false;                // the game has shown its rule: no more trials
    std::int32_t refusedTrials = 0;    // pairs joined only round the outside that the game left
    // A pair joined only round the outside was clicked; the next reading tells whether
    // the game took it.
    bool trying = false;
    CellPoint trial[2]{};
};

// The game's window.
struct GameWindow {
    WindowHandle targetWindow{};  // the game window at the last capture, or nullptr
    Rect targetRect;              // its rectangle, read before each pair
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
    // The program has met a fatal error: no handler of the control logic runs any more.
    bool ended = false;
};

struct AppState {
    GameReading reading;
    LearnedRule learned;
    GameWindow game;
    Run run;

    Platform* platform = nullptr;
    Controls* controls = nullptr;
};
