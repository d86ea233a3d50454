#include "control/BetweenReadings.h"

#include <algorithm>

#include "control/AppState.h"
#include "control/ControlWindow.h"
#include "control/GameView.h"
#include "control/LearnRule.h"
#include "control/Pause.h"
#include "control/ReadAgain.h"
#include "control/ReadGame.h"
#include "control/StartStop.h"
#include "control/Tick.h"
#include "screen/TileMotion.h"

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
    case Phase::starting:
        // F4's own capture is the first; the looks count from it. A still game agrees with
        // it at the first look.
        b.readings = 1;
        b.lookedMs = 0;
        b.lastWakeMs = now;
        b.lastWakePaused = false;
        b.nextReadMs = now + settledForMs;
        wakeIn(state, settledForMs);
        return;
    case Phase::playing:
        state.controls->setWakeTimer(0);
        return;
    case Phase::settling:
    case Phase::judging:
        // The first reading comes readAgainAfterMs after the last click; the looks count from it.
        b.readings = 0;
        b.lookedMs = 0;
        b.lastLookSet = false;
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
    if (b.phase == Phase::judging) judgeTrial(state.learned, b.trialTaken);
    if (somethingToClick(state))
        goTo(state, Phase::playing);
    else
        goTo(state, hasTiles(state.reading.board) ? Phase::looking : Phase::done);
}

// A reading that was no answer or could not be taken: look again, while time is left;
// soon while the game is still drawing.
void readingNotTaken(AppState& state, bool drawing) {
    BetweenReadings& b = state.between;
    if (b.phase == Phase::settling) {
        goTo(state, Phase::looking);  // the looks count from here
    } else if (b.lookedMs >= lookForMs) {
        goTo(state, Phase::done);  // a trial still unjudged goes with it: no verdict
        return;
    }
    const std::int64_t wait = drawing ? lookSoonMs : lookEveryMs;
    b.nextReadMs = state.platform->nowMs() + wait;
    wakeIn(state, wait);
}

// The wake-up of the start: F4's reading is taken once the game has settled.
void startingWake(AppState& state) {
    BetweenReadings& b = state.between;
    const std::int64_t now = state.platform->nowMs();
    if (!gameAllows(state, lookAtBoard(state))) {
        if (timerPeriod(state) == 0) return;  // the game is gone: stopped
        b.lastLookSet = false;                // what it showed before may not be what it shows now
        b.lastWakePaused = true;
        wakeIn(state, recheckEveryMs);
        return;
    }
    setPause(state, PauseReason::none);
    switch (lookAtStart(state)) {
    case StartLook::noPicture:
        setPause(state, PauseReason::gameInvisible);
        b.lastWakePaused = true;
        wakeIn(state, recheckEveryMs);
        return;
    case StartLook::settled:
    case StartLook::partly:
        b.startToConfirm = true;
        goTo(state, Phase::playing);  // the tick takes it from here: pairs, or nothing to click
        return;
    case StartLook::changing:
        b.nextReadMs = now + startLookEveryMs;
        wakeIn(state, startLookEveryMs);
        return;
    }
}
}  // namespace

void beginRun(AppState& state) {
    state.between = {};
    firstStartLook(state);
    goTo(state, Phase::starting);
}

bool startStillHolds(AppState& state) {
    BetweenReadings& b = state.between;
    if (!b.startToConfirm) return true;
    if (!personLeavesMouse(state)) return false;
    // Only a board wholly in view can be compared; otherwise the pair's own look decides.
    if (lookAtBoard(state) != GameView::clickable) {
        b.startToConfirm = false;
        return true;
    }
    switch (lookAgainAtStart(state)) {
    case StartLook::settled:
        b.startToConfirm = false;
        return true;
    case StartLook::noPicture:
        setPause(state, PauseReason::gameInvisible);
        return false;
    case StartLook::changing:
    case StartLook::partly:
        break;
    }
    // The game changed since: it was still drawing. The start waits for it again.
    goTo(state, Phase::starting);
    return false;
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

void pairClicked(AppState& state, CellPoint first, CellPoint second) {
    BetweenReadings& b = state.between;
    ++b.pairsSinceReading;
    if (b.pairsBeforeReading > 0) --b.pairsBeforeReading;
    b.lastClickMs = state.platform->nowMs();
    const std::int32_t cells[2] = {cellNumber(first.x, first.y), cellNumber(second.x, second.y)};
    const std::uint8_t sides = sidesWithTiles(state.reading.board, cells);
    b.clicked.push_back({{cells[0], cells[1]}, b.lastClickMs, sides});
    b.nextPairMs = b.lastClickMs + state.learned.spacing.ms;
    b.selected = 0;
    // The game is read after a pair that could have shown tiles move where none has shown it
    // yet, after every pair of a game that moves its tiles, and after every pair of a game
    // whose pairs are spaced as far apart as a reading takes anyway.
    b.motionCheck = b.motion == Motion::unknown && (sides & ~b.stillSides) != 0;
    if (b.motionCheck || b.motion == Motion::moves || state.learned.spacing.ms >= readAgainAfterMs)
        goTo(state, Phase::settling);
}

void trialClicked(AppState& state, CellPoint first, CellPoint second) {
    BetweenReadings& b = state.between;
    b.trial[0] = first;
    b.trial[1] = second;
    b.lastClickMs = state.platform->nowMs();
    const std::int32_t cells[2] = {cellNumber(first.x, first.y), cellNumber(second.x, second.y)};
    b.clicked.push_back({{cells[0], cells[1]}, b.lastClickMs, sidesWithTiles(state.reading.board, cells)});
    b.selected = 0;
    goTo(state, Phase::judging);
}

void onWake(AppState& state) {
    BetweenReadings& b = state.between;
    if (timerPeriod(state) == 0) return;
    if (b.phase == Phase::playing || b.phase == Phase::done) return;
    const std::int64_t now = state.platform->nowMs();
    if (b.readings > 0 && !b.lastWakePaused) b.lookedMs += now - b.lastWakeMs;
    b.lastWakeMs = now;
    b.lastWakePaused = false;
    if (now < b.nextReadMs) {
        wakeIn(state, b.nextReadMs - now);
        return;
    }
    if (b.phase == Phase::starting) {
        startingWake(state);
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
    case ReadAgain::drawing:
    case ReadAgain::refused:
        readingNotTaken(state, read == ReadAgain::drawing);
        return;
    case ReadAgain::furtherOn:
    case ReadAgain::rearranged:
    case ReadAgain::unchanged:
        readingTaken(state);
        return;
    }
}
