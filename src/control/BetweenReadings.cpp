#include "control/BetweenReadings.h"

#include <algorithm>

#include "control/AppState.h"
#include "control/ControlWindow.h"
#include "control/GameView.h"
#include "control/LearnRule.h"
#include "control/Pause.h"
#include "control/ReadAgain.h"
#include "control/StartStop.h"
#include "control/Tick.h"

namespace {
bool hasTiles(const Board& board) {
    for (std::int32_t n = 1; n <= Board::cellCount; ++n)
        if (board.cellAt(n).kind != 0) return true;
    return false;
}

void wakeIn(AppState& state, std::int64_t ms) {
    state.controls->setWakeTimer(static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 1, lookForMs)));
}

// Every move from one phase to another, and what each phase starts with.
void goTo(AppState& state, Phase phase) {
    BetweenReadings& b = state.between;
    const std::int64_t now = state.platform->nowMs();
    b.phase = phase;
    switch (phase) {
    case Phase::playing:
        state.controls->setWakeTimer(0);
        return;
    case Phase::settling:
    case Phase::judging:
        // The first reading comes readAgainAfterMs after the last click; the looks count from it.
        b.readings = 0;
        b.lookedMs = 0;
        b.nextReadMs = b.lastClickMs + readAgainAfterMs;
        wakeIn(state, b.nextReadMs - now);
        return;
    case Phase::looking:
        // Entered right after a reading (one that could not be taken, or one without a
        // pair): the first look is half a second on.
        b.readings = 1;
        b.lookedMs = 0;
        b.lastWakeMs = now;
        b.lastWakePaused = false;
        b.nextReadMs = now + lookEveryMs;
        wakeIn(state, lookEveryMs);
        return;
    case Phase::done:
        state.controls->setWakeTimer(0);
        if (state.controls->isChecked(Control::autoStopBox))
            stopAutoClick(state, text::stoppedCaption);
        else
            holdWhileRunning(state, false);  // running on, clicking nothing: nothing to hold for it
        return;
    }
}

// A reading was taken as the model: the trial's verdict, then what there is to do.
void readingTaken(AppState& state) {
    BetweenReadings& b = state.between;
    if (b.phase == Phase::judging) judgeTrial(state.learned, state.reading.board, b.trial);
    if (somethingToClick(state))
        goTo(state, Phase::playing);
    else
        goTo(state, hasTiles(state.reading.board) ? Phase::looking : Phase::done);
}

// A reading that was no answer or could not be taken: look again, while time is left.
void readingNotTaken(AppState& state) {
    BetweenReadings& b = state.between;
    if (b.phase == Phase::settling) {
        goTo(state, Phase::looking);
        return;
    }
    if (b.lookedMs >= lookForMs) {
        goTo(state, Phase::done);  // a trial still unjudged goes with it: no verdict
        return;
    }
    b.nextReadMs = state.platform->nowMs() + lookEveryMs;
    wakeIn(state, lookEveryMs);
}
}  // namespace

void beginRun(AppState& state) {
    ByteBuffer pending = std::move(state.between.pendingBlank);
    state.between = {};
    state.between.pendingBlank = std::move(pending);
    state.controls->setWakeTimer(0);
}

void endRun(AppState& state) {
    state.between = {};
    state.controls->setWakeTimer(0);
}

void modelRanOut(AppState& state) {
    const BetweenReadings& b = state.between;
    if (b.pairsSinceReading > 0)
        goTo(state, Phase::settling);  // the game may still have pairs: clicks it lost, tiles it moved
    else
        goTo(state, hasTiles(state.reading.board) ? Phase::looking : Phase::done);
}

void pairClicked(AppState& state) {
    BetweenReadings& b = state.between;
    ++b.pairsSinceReading;
    if (b.pairsBeforeReading > 0) --b.pairsBeforeReading;
    b.lastClickMs = state.platform->nowMs();
    b.selected = 0;
}

void trialClicked(AppState& state, CellPoint first, CellPoint second) {
    BetweenReadings& b = state.between;
    b.trial[0] = first;
    b.trial[1] = second;
    b.lastClickMs = state.platform->nowMs();
    b.selected = 0;
    goTo(state, Phase::judging);
}

void onWake(AppState& state) {
    BetweenReadings& b = state.between;
    if (timerPeriod(state) == 0) return;
    if (b.phase != Phase::settling && b.phase != Phase::judging && b.phase != Phase::looking) return;
    const std::int64_t now = state.platform->nowMs();
    if (b.readings > 0 && !b.lastWakePaused) b.lookedMs += now - b.lastWakeMs;
    b.lastWakeMs = now;
    b.lastWakePaused = false;
    if (now < b.nextReadMs) {
        wakeIn(state, b.nextReadMs - now);
        return;
    }
    // The person first; only then the one look at the whole board.
    if (!personLeavesMouse(state) || !gameAllows(state, lookAtBoard(state))) {
        if (timerPeriod(state) == 0) return;  // the game is gone: stopped
        b.lastWakePaused = true;
        wakeIn(state, recheckEveryMs);
        return;
    }
    setPause(state, PauseReason::none);
    const ReadAgain read = readGameAgain(state);
    ++b.readings;
    switch (read) {
    case ReadAgain::noPicture:
        // No answer (a secure desktop, the lock screen): paused, and read again later.
        setPause(state, PauseReason::gameInvisible);
        b.lastWakePaused = true;
        b.nextReadMs = now + lookEveryMs;
        wakeIn(state, lookEveryMs);
        return;
    case ReadAgain::refused:
        readingNotTaken(state);
        return;
    case ReadAgain::furtherOn:
    case ReadAgain::rearranged:
    case ReadAgain::unchanged:
        readingTaken(state);
        return;
    }
}
