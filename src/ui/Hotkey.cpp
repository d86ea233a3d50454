#include "ui/Hotkey.h"

#include "AppState.h"
#include "screen/Capture.h"
#include "screen/TileClassifier.h"
#include "ui/ControlWindow.h"
#include "ui/Conversions.h"

void onWindowCreated(AppState& state) {
    Platform& platform = *state.platform;
    const WindowHandle window = state.controls->window();
    Rect r;
    platform.windowRect(window, r);
    const std::int32_t width = r.right - r.left;
    const std::int32_t height = r.bottom - r.top;
    const std::int32_t left = platform.screenWidth() - width;
    if (r.left != left || r.top != 0) platform.moveWindow(window, left, 0, width, height);

    state.hotkeyId = platform.registerHotkey(window, f4HotkeyId) ? f4HotkeyId : 0;
}

void onHotkey(AppState& state, std::int32_t id, std::int32_t /*second*/) {
    captureTarget(state);
    classifyBoard(state);
    if (id != state.hotkeyId) return;
    if (timerPeriod(state) != 0)
        stopAutoClick(state);
    else
        startAutoClick(state);
}

void startAutoClick(AppState& state) {
    // Never click blindly: without the game window the clicks would land on whatever
    // lies at those points. And a pace of 0 or less would lock the controls with
    // nothing running. Neither starts; the pace controls stay usable.
    Rect rect;
    if (!state.targetWindow || !state.platform->windowRect(state.targetWindow, rect)) {
        state.controls->setCaption(text::gameNotFoundCaption);
        return;
    }
    if (state.platform->isMinimised(state.targetWindow)) {  // nothing was captured either
        state.controls->setCaption(text::gameHiddenCaption);
        return;
    }
    state.targetRect = rect;
    const std::int32_t period = textToInt(state.controls->text(Control::edit2));
    if (period <= 0) {
        state.controls->setCaption(text::stoppedCaption);
        return;
    }
    setTimerPeriod(state, period);
    for (Control c : paceControls) state.controls->setDisabled(c, true);
    state.clicksPaused = false;
    state.controls->setCaption(text::startedCaption);
}

void stopAutoClick(AppState& state) {
    for (Control c : paceControls) state.controls->setDisabled(c, false);
    state.clicksPaused = false;
    state.controls->setCaption(text::stoppedCaption);
    setTimerPeriod(state, 0);
}
