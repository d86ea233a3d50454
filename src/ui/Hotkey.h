#pragma once
// F4 from anywhere: capture, classify, then start or stop the auto-clicking.
#include <cstdint>

struct AppState;

inline constexpr std::int32_t f4HotkeyId = 33001;

// The window exists with all its controls: move it to the top right corner, register F4.
void onWindowCreated(AppState& state);
// Each press of a registered hotkey; `second` is always 0 and not read.
void onHotkey(AppState& state, std::int32_t id, std::int32_t second);
void startAutoClick(AppState& state);
void stopAutoClick(AppState& state);
