#include "control/StartStop.h"

#include "control/AppState.h"
#include "control/GameView.h"
#include "control/Pause.h"
#include "control/ReadGame.h"
#include "screen/TileClassifier.h"
#include "control/ControlWindow.h"
#include "utils/Conversions.h"

void onWindowCreated(AppState& state) {
    Platform& platform = *state.platform;
    const WindowHandle window = state.controls->window();
    Rect r;
    platform.windowRect(window, r);
    const std::int32_t width = r.right - r.left;
    const std::int32_t height = r.bottom - r.top;
    const std::int32_t left = platform.screenWidth() - width;
    if (r.left != left || r.top != 0) platform.moveWindow(window, left, 0, width, height);

    state.run.hotkeyId = platform.registerHotkey(window, f4HotkeyId) ? f4HotkeyId : 0;
}

void onHotkey(AppState& state, std::int32_t id, std::int32_t /*second*/) {
    captureTarget(state);
    // F4 that starts reads the game once it has settled (BetweenReadings.h); every other
    // press reads what it captured.
    if (id != state.run.hotkeyId || timerPeriod(state) != 0) takeF4Reading(state);
    if (id != state.run.hotkeyId) return;
    if (timerPeriod(state) != 0)
        stopAutoClick(state);
    else
        startAutoClick(state);
}

void startAutoClick(AppState& state) {
    // Never click blindly: without the game window the clicks would land on whatever lies
    // at those points; a game that shows no board, or whose picture could not be taken,
    // was not read; and a game with higher rights would drop every click. A pace of 0 or
    // less would lock the controls with nothing running. None of these starts; the pace
    // controls stay usable.
    switch (state.game.reach) {  // as F4's capture found it
    case GameReach::notFound:
        state.controls->setCaption(text::gameNotFoundCaption);
        return;
    case GameReach::invisible:
        state.controls->setCaption(text::gameHiddenCaption);
        return;
    case GameReach::higherRights:
        state.controls->setCaption(text::needAdminCaption);
        return;
    case GameReach::covered:
        state.controls->setCaption(text::gameCoveredCaption);
        return;
    case GameReach::readable:
        break;
    }
    Rect rect;
    if (state.reading.screenImage.bitDepth() < 0 || !state.platform->windowRect(state.game.targetWindow, rect)) {
        state.controls->setCaption(text::gameHiddenCaption);  // the capture failed
        return;
    }
    state.game.targetRect = rect;
    const std::int32_t period = textToInt(state.controls->text(Control::paceBox));
    if (period <= 0) {
        state.controls->setCaption(text::stoppedCaption);
        return;
    }
    setTimerPeriod(state, period);
    for (Control c : paceControls) state.controls->setDisabled(c, true);
    clearPause(state, text::startedCaption);
    setPause(state, PauseReason::none);  // says so when the watch could not start
    beginRun(state);  // the model is read once the game has settled
}

void stopAutoClick(AppState& state, const char* caption) {
    // The timer first: no tick comes after this; and nothing stays in flight.
    setTimerPeriod(state, 0);
    endRun(state);
    for (Control c : paceControls) state.controls->setDisabled(c, false);
    clearPause(state, caption);
}
