#include "control/Tick.h"

#include "board/PairSearch.h"
#include "control/AppState.h"
#include "control/Clicks.h"
#include "control/GameView.h"
#include "control/LearnRule.h"
#include "control/PointerCheck.h"
#include "control/ReadAgain.h"
#include "control/ControlWindow.h"
#include "control/StartStop.h"
#include "control/StuckGame.h"

namespace {

// Why the game cannot be clicked or read now, the person first; none when it can.
PauseReason reasonToWait(AppState& state, GameView view) {
    const std::int64_t now = state.platform->nowMs();
    checkUnseenInput(state.run.hand, *state.platform, now);  // the watch's second witness
    if (handAtMouse(state.run.hand, *state.platform, now)) return PauseReason::hand;
    switch (view) {
    case GameView::invisible: return PauseReason::gameInvisible;
    case GameView::covered: return PauseReason::gameCovered;
    default: return PauseReason::none;
    }
}

// Whether the tick may act on the game as `view` shows it. A game that is gone stops the
// clicking; a reason to wait pauses it, with its caption, until a later tick.
bool mayGoOn(AppState& state, GameView view) {
    if (view == GameView::gone) {
        stopAutoClick(state, text::gameNotFoundCaption);
        return false;
    }
    if (const PauseReason reason = reasonToWait(state, view); reason != PauseReason::none) {
        setPause(state, reason);
        return false;
    }
    return true;
}

// Clicks the pair unless the game cannot take it now; a pair held back stays on the Board
// and a later tick tries again.
bool playPair(AppState& state, CellPoint a, CellPoint b) {
    if (!mayGoOn(state, lookAtGame(state, a, b))) return false;
    if (!clickPair(state, a, b)) {
        setPause(state, PauseReason::inputRefused);
        return false;
    }
    setPause(state, PauseReason::none);
    // Marked removed once the clicks went in, whether or not the game took them: when the
    // model runs out, the game is read again.
    state.reading.board.cellAt(cellNumber(a.x, a.y)).kind = 0;
    state.reading.board.cellAt(cellNumber(b.x, b.y)).kind = 0;
    ++state.reading.pairsSinceReading;
    state.reading.lastPairMs = state.platform->nowMs();
    return true;
}

// A pair of the model, counted against the pairs allowed before the next reading.
void playModelPair(AppState& state, CellPoint a, CellPoint b) {
    GameReading& reading = state.reading;
    if (playPair(state, a, b) && reading.pairsBeforeReading > 0) --reading.pairsBeforeReading;
}

// Whether the game can be read now: the same look and pauses as for a pair.
bool mayRead(AppState& state) {
    if (!mayGoOn(state, lookAtBoard(state))) return false;
    setPause(state, PauseReason::none);
    return true;
}

}  // namespace

void onTick(AppState& state) {
    GameReading& reading = state.reading;
    CellPoint a{}, b{};
    // After a trial of the game's rule, and after the pair that follows an unchanged
    // reading, nothing more is clicked before the game was read.
    if (!state.learned.trying && reading.pairsBeforeReading != 0 &&
        findPair(reading.board, a, b, state.learned.link)) {
        playModelPair(state, a, b);
        return;
    }
    // The model has no pair left. If pairs were clicked since the board was read, the game
    // may still have some (clicks it missed, tiles it rearranged): it is read once more.
    if (mayHavePartedFromGame(reading)) {
        if (!gameHasSettled(reading, state.platform->nowMs())) return;  // nothing meanwhile
        if (!mayRead(state)) return;
        const ReadAgain read = readGameAgain(state);
        if (read == ReadAgain::noPicture) {
            setPause(state, PauseReason::gameInvisible);  // not an answer: read again later
            return;
        }
        const bool taken = read == ReadAgain::taken;
        learnFromReading(state.learned, reading.board, taken);
        if (taken && findPair(reading.board, a, b, state.learned.link)) {
            playModelPair(state, a, b);
            return;
        }
    }
    // The moment to learn whether the game joins pairs round the outside.
    if (trialPair(state, a, b)) {
        if (playPair(state, a, b)) startTrial(state.learned, a, b);
        return;
    }
    // Tiles left that no rule joins: the game may be about to rearrange them.
    if (!mayHavePartedFromGame(reading)) {
        switch (stuckWaitStep(reading, state.platform->nowMs())) {
        case StuckWait::wait:
            return;
        case StuckWait::look:
            if (mayRead(state) && readRearranged(state) && findPair(reading.board, a, b, state.learned.link))
                playPair(state, a, b);
            return;
        case StuckWait::over:
            break;
        }
    }
    if (!state.controls->isChecked(Control::autoStopBox)) return;  // keep ticking, clicking nothing
    stopAutoClick(state, text::stoppedCaption);
}
