#pragma once
// The one way in from a platform. Every event of the tool's window (the user's actions on
// its controls, the timer, the hotkey, the mouse watch) comes through here, so which
// handler runs, and when none does, is decided once for every platform.
#include <cstddef>
#include <cstdint>

#include "control/HandWatch.h"
#include "control/Platform.h"

struct AppState;

// How the window starts.
inline constexpr const char* initialSecondsText = "1";       // 编辑框1
inline constexpr const char* initialPaceText = "1000";       // 编辑框2
inline constexpr std::int32_t initialSliderPosition = 1000;  // 滑块条1
inline constexpr bool initialAutoStop = true;                // 选择框1 ticked
// 编辑框2 takes at most this many characters.
inline constexpr std::size_t paceTextLimit = 4;

enum class ControlEvent {
    clicked,      // a button
    textChanged,  // an edit box's text, changed by the user
    sliderMoved,  // the slider, moved by the user: each step of a drag
};

// Whether the control logic takes events: the window is complete and handed over, and no
// fatal error has ended the program (its box may still be showing).
bool takesEvents(const AppState& state);

// Each runs its handler only while takesEvents; a control without a handler for the event
// does nothing.
void onControlEvent(AppState& state, Control control, ControlEvent event);
void onTimerEvent(AppState& state);
void onWakeEvent(AppState& state);
void onHotkeyEvent(AppState& state, std::int32_t id);
void onHandEvent(AppState& state, const HandInput& input);
