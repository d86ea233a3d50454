#pragma once
// Why the clicking holds a pair back while auto-clicking runs. One reason at a time, and
// each has one caption: the tick decides the reason, this table says what the user reads.

#include "control/ControlWindow.h"
#include "control/GameView.h"

struct AppState;

enum class PauseReason {
    none,           // clicking
    hand,           // the person is using the mouse
    gameInvisible,  // the game is minimised or hidden
    gameCovered,    // something lies over a click point, or the game's own dialog is open
    inputRefused,   // Windows refused the injected clicks
    // Not a pause: clicking, but the watch on the mouse could not start, so only the
    // pointer's place and the buttons guard the person (PointerCheck.h). Stands for none
    // while the watch does not run.
    unwatched,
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
    {PauseReason::unwatched, "无法监视鼠标，仅凭光标位置判断"},
};

const char* pauseCaption(PauseReason reason);

// Sets the reason; the caption is written only when the reason changes, not at every tick.
// None is unwatched while the watch on the mouse does not run.
void setPause(AppState& state, PauseReason reason);
// Forgets any pause and writes `caption`: at every start and stop. With setPause the one
// writer of the pause.
void clearPause(AppState& state, const char* caption);

// The person at the mouse comes first, before any look at the game: false, with the
// hand's pause, while they use it (the watch's reports, then the pointer and buttons).
bool personLeavesMouse(AppState& state);
// Whether the game, as `view` shows it, may be clicked or read now. A game that is gone
// stops the clicking; a reason to wait sets its pause.
bool gameAllows(AppState& state, GameView view);
