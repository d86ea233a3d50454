#pragma once
// Why the clicking holds a pair back while auto-clicking runs. One reason at a time, and
// each has one caption: the tick decides the reason, this table says what the user reads.

#include "control/ControlWindow.h"

struct AppState;

enum class PauseReason {
    none,           // clicking
    hand,           // the person is using the mouse
    gameInvisible,  // the game is minimised or hidden
    gameCovered,    // something lies over a click point, or the game's own dialog is open
    inputRefused,   // Windows refused the injected clicks
};

struct PauseCaption {
    PauseReason reason;
    const char* caption;  // UTF-8
};

inline constexpr PauseCaption pauseCaptions[] = {
    {PauseReason::none, text::startedCaption},
    {PauseReason::hand, "检测到鼠标操作，暂停点击"},
    {PauseReason::gameInvisible, "游戏窗口不可见，暂停点击"},
    {PauseReason::gameCovered, "游戏窗口被遮挡，暂停点击"},
    {PauseReason::inputRefused, "系统拒绝模拟点击，暂停点击"},
};

const char* pauseCaption(PauseReason reason);

// Sets the reason; the caption is written only when the reason changes, not at every tick.
void setPause(AppState& state, PauseReason reason);
// Forgets any pause and writes `caption`: at every start and stop. With setPause the one
// writer of the pause.
void clearPause(AppState& state, const char* caption);
