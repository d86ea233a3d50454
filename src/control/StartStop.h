#pragma once
// F4 from anywhere: capture, classify, then start or stop the auto-clicking.
#include <cstdint>

#include "control/ControlWindow.h"

struct AppState;

inline constexpr std::int32_t f4HotkeyId = 33001;

// The window exists with all its controls: move it to the top right corner, register F4.
void onWindowCreated(AppState& state);
// Each press of a registered hotkey; `second` is always 0 and not read.
void onHotkey(AppState& state, std::int32_t id, std::int32_t second);
void startAutoClick(AppState& state);
// Stops the timer, unlocks the pace controls and writes the caption: F4's stop, and the
// tick's own (the board done, the game gone).
void stopAutoClick(AppState& state, const char* caption = text::stoppedCaption);
