// The way out on a fatal error: nothing may start again, what the clicking holds is
// given back, then the box.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"

#include <string>

#include "control/AppState.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Wine.h"
#include "utils/FatalError.h"

using win::asHwnd;

void Win32Platform::stopEverythingRunning() {
    // The box runs a message loop of its own, which goes on dispatching to the control
    // window: F4, the timer and the controls must reach no handler any more, on a state
    // that has just failed.
    state_.run.ended = true;
    if (hotkeyWindow_) UnregisterHotKey(asHwnd(hotkeyWindow_), hotkeyId_);
    hotkeyWindow_ = nullptr;
    controls_.setTimer(0);
    watchHand(false);
    fineTimer(false);
}

namespace {
Win32Platform* endingPlatform = nullptr;
}  // namespace

void endOnFatalError(Win32Platform& platform) {
    endingPlatform = &platform;
    setFatalErrorHandler([](const char* text) {
        if (endingPlatform) endingPlatform->stopEverythingRunning();
        showFatalErrorBox(text);
    });
}

namespace {
// Makes the box topmost as it is first activated. Windows honours MB_TOPMOST; Wine 8
// ignores it, so under Wine only (Wine.h).
LRESULT CALLBACK boxOnTop(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE)
        SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

void showFatalErrorBox(const char* text) {
    const std::wstring wide = win::toWide(CP_UTF8, text ? std::string(text) : std::string());
    // Topmost and brought to the front: the game may lie over everything else, and the
    // tool's own window is topmost. No owner: the tool's window may be what failed.
    HHOOK onTop = win::runsUnderWine() ? SetWindowsHookExW(WH_CBT, boxOnTop, nullptr, GetCurrentThreadId()) : nullptr;
    MessageBoxW(nullptr, wide.c_str(), L"Morvane", MB_ICONERROR | MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
    if (onTop) UnhookWindowsHookEx(onTop);
    // ExitProcess, not exit: the exit routines (the clean-up) must not run.
    ExitProcess(static_cast<UINT>(-1));
}
