#include "control/Tick.h"

#include "board/PairSearch.h"
#include "control/AppState.h"
#include "control/Clicks.h"
#include "control/GameView.h"
#include "control/PointerCheck.h"
#include "control/ReadAgain.h"
#include "control/ControlWindow.h"
#include "control/StartStop.h"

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
void playPair(AppState& state, CellPoint a, CellPoint b) {
    if (!mayGoOn(state, lookAtGame(state, a, b))) return;
    if (!clickPair(state, a, b)) {
        setPause(state, PauseReason::inputRefused);
        return;
    }
    setPause(state, PauseReason::none);
    // Marked removed once the clicks went in, whether or not the game took them: when the
    // model runs out, the game is read again.
    state.reading.board.cellAt(cellNumber(a.x, a.y)).kind = 0;
    state.reading.board.cellAt(cellNumber(b.x, b.y)).kind = 0;
    ++state.reading.pairsSinceReading;
    state.reading.lastPairMs = state.platform->nowMs();
}

}  // namespace

void onTick(AppState& state) {
    CellPoint a{}, b{};
    if (findPair(state.reading.board, a, b)) {
        playPair(state, a, b);
        return;
    }
    // The model has no pair left. If pairs were clicked since the board was read, the game
    // may still have some (clicks it missed, tiles it rearranged): it is read once more.
    if (mayHavePartedFromGame(state.reading)) {
        if (!gameHasSettled(state.reading, state.platform->nowMs())) return;  // nothing meanwhile
        if (!mayGoOn(state, lookAtBoard(state))) return;
        setPause(state, PauseReason::none);
        if (readGameAgain(state) && findPair(state.reading.board, a, b)) {
            playPair(state, a, b);
            return;
        }
    }
    if (!state.controls->isChecked(Control::autoStopBox)) return;  // keep ticking, clicking nothing
    stopAutoClick(state, text::stoppedCaption);
}
