#include "control/ControlWindow.h"

#include <algorithm>

#include "control/AppState.h"
#include "control/PointerCheck.h"
#include "utils/Conversions.h"

void writeEditText(AppState& state, Control edit, const std::string& gbk) {
    state.controls->setText(edit, gbk);
    // The write raises the text-changed event itself, once, whatever the platform
    // would have sent; only 编辑框2 has a handler.
    if (edit == Control::paceBox) onPaceTextChanged(state);
}

void writeSliderPosition(AppState& state, std::int32_t position) {
    state.controls->setSliderPosition(std::clamp(position, sliderMin, sliderMax));
}

std::int32_t timerPeriod(const AppState& state) { return state.run.timerPeriod; }

void setTimerPeriod(AppState& state, std::int32_t period) {
    if (period < 0) period = 0;
    if (period == state.run.timerPeriod) return;  // a running timer keeps its rhythm
    const bool wasRunning = state.run.timerPeriod != 0;
    state.run.timerPeriod = period;
    if (!wasRunning) holdWhileRunning(state, true);  // before the first tick can come
    state.controls->setTimer(period);
    if (period == 0) holdWhileRunning(state, false);
}

void holdWhileRunning(AppState& state, bool running) {
    if (state.run.holding == running) return;
    state.run.holding = running;
    state.run.hand = {};  // input from before the start is not the person's now
    const bool watching = state.platform->watchHand(running);
    if (running) startPointerCheck(state.run.hand, *state.platform, watching);
    state.platform->fineTimer(running);
}

bool acceptPaceChar(std::uint32_t ch) {
    return ch < 32 || (ch >= '0' && ch <= '9') || ch == '-';
}

void onPaceTextChanged(AppState& state) {
    const std::string ms = state.controls->text(Control::paceBox);
    writeEditText(state, Control::secondsBox, numberToText(textToNumber(ms) / 1000.0));
    writeSliderPosition(state, textToInt(state.controls->text(Control::paceBox)));
}

void onPaceSliderMoved(AppState& state) {
    writeEditText(state, Control::paceBox, intToText(state.controls->sliderPosition()));
}

void onFastestClicked(AppState& state) { writeEditText(state, Control::paceBox, "1"); }

void onTestClicked(AppState& state) {
    setTimerPeriod(state, timerPeriod(state) == 0 ? 1000 : 0);
}
