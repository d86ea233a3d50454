/*
 * Passes the platform's events on to the control logic. Control events find their handler in a
 * table keyed by control and event; the timer, wake-up, hotkey and hand events go straight to
 * theirs. The shared check comes first, so handlers can use state.controls without testing it for
 * null.
 */
#include "control/Events.h"

#include "control/AppState.h"
#include "control/BetweenReadings.h"
#include "control/ControlWindow.h"
#include "control/ReadGame.h"
#include "control/StartStop.h"
#include "control/Tick.h"

namespace {
struct ControlHandler {
    Control control;
    ControlEvent event;
    void (*handle)(AppState&);
};

// 选择框1 has no handler: its state is read when the tick needs it.
constexpr ControlHandler controlHandlers[] = {
    {Control::paceBox, ControlEvent::textChanged, onPaceTextChanged},
    {Control::paceSlider, ControlEvent::sliderMoved, onPaceSliderMoved},
    {Control::fastestButton, ControlEvent::clicked, onFastestClicked},
    {Control::testButton, ControlEvent::clicked, onTestClicked},
    {Control::classifyButton, ControlEvent::clicked, takeF4Reading},
    {Control::captureButton, ControlEvent::clicked, captureTarget},
};
}  // namespace

bool takesEvents(const AppState& state) { return state.controls != nullptr && !state.run.ended; }

// For the user's own actions: writeEditText calls onPaceTextChanged itself, so reporting the
// tool's writes here too would run it twice.
void onControlEvent(AppState& state, Control control, ControlEvent event) {
    if (!takesEvents(state)) return;
    // The search goes on after a match: two rows with the same control and event would both run,
    // in table order.
    for (const ControlHandler& h : controlHandlers)
        if (h.control == control && h.event == event) h.handle(state);
}

void onTimerEvent(AppState& state) {
    if (takesEvents(state)) onTick(state);
}

void onWakeEvent(AppState& state) {
    if (takesEvents(state)) onWake(state);
}

void onHotkeyEvent(AppState& state, std::int32_t id) {
    if (takesEvents(state)) onHotkey(state, id, 0);
}

void onHandEvent(AppState& state, const HandInput& input) {
    if (takesEvents(state)) onHandInput(state.run.hand, input);
}
