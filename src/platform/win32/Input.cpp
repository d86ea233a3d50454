// The tool's hand and its timing: the clicks, the watch on the person's mouse while it
// clicks, the fine system timer, the pause and the clock.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"
// ScopedWin.h brings in <windows.h>; mmsystem.h needs it first.
#include <mmsystem.h>

#include <memory>
#include <optional>

#include "screen/DisplayMap.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/MouseWatch.h"
#include "platform/win32/Wine.h"

using win::asHwnd;

namespace {

// Since Windows 11 a process whose windows are all out of sight (occluded or minimised)
// gets the default timer resolution whatever it asked for; the tool's window may well be
// out of sight while it plays, so it opts out. Looked up at run time: before Windows 8
// SetProcessInformation does not exist; before Windows 11 it may refuse the flag, which
// does no harm.
void honourTimerResolutionWhenHidden() {
    using SetInformation = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto set = kernel ? reinterpret_cast<SetInformation>(reinterpret_cast<void (*)()>(
                                  GetProcAddress(kernel, "SetProcessInformation")))
                            : nullptr;
    if (!set) return;
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;  // this policy ...
    state.StateMask = 0;                                                   // ... switched off
    set(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state));
}

}  // namespace

bool Win32Platform::leftClickAt(std::int32_t x, std::int32_t y) {
    // mouse_event names physical buttons, and Windows applies the user's button swap to
    // injected input as well: with swapped buttons, LEFTDOWN would reach the game as a
    // right click. The physical right button is the logical left one then.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const DWORD down = swapped ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD up = swapped ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // The press and the release carry the point themselves (absolute, on the virtual
    // desktop), and their motion is what puts the pointer there. A button event without a
    // position acts wherever the pointer is when the event is processed, and a pointer
    // motion still queued from the previous click can move it back there. SetCursorPos is
    // such a motion too: under Wine its warp of the X pointer could come back late, and on
    // a busy machine about one press in a thousand landed on the previous tile.
    readMonitors();
    const Rect& desktop = display_.desktop;
    if (desktop.right <= desktop.left || desktop.bottom <= desktop.top) return false;
    // Values that Windows scales back to exactly the place (x, y) on any layout of
    // monitors: over the desktop in physical pixels where the place is physical, and sent
    // per-monitor aware then, so that no reading of the caller's awareness can scale them.
    const AbsoluteInputPoint absolute = clickInput(display_, {x, y});
    std::optional<win::PhysicalPixels> pixels;
    if (display_.physical) pixels.emplace();
    const DWORD at = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    // A motion, the press, the release; Windows gets the last two only, and so does Wine
    // once the watch has seen a click since it started (Wine.h).
    INPUT events[3]{};
    for (INPUT& input : events) {
        input.type = INPUT_MOUSE;
        input.mi.dx = absolute.dx;
        input.mi.dy = absolute.dy;
    }
    events[0].mi.dwFlags = at;
    events[1].mi.dwFlags = at | down;
    events[2].mi.dwFlags = at | up;
    const UINT motions = win::runsUnderWine() && !clickedSinceWatchStart_ ? 1 : 0;
    INPUT* const inputs = events + 1 - motions;
    const UINT count = 2 + motions;
    // Windows says how many events it took: none on a secure desktop or a locked
    // workstation. A click half taken is no click either. Marked as the tool's own, so
    // that the watch on the person's mouse knows it.
    const auto send = [this](INPUT* batch, UINT n) {
        return mouseWatch_ ? mouseWatch_->send(batch, n) : win::sendOwnInput(batch, n);
    };
    const UINT taken = send(inputs, count);
    // The press alone went in: the button would stay down for the whole system, and the
    // person's mouse would drag until the tool's next click. Its release, on its own.
    if (taken == count - 1) send(&events[2], 1);
    if (taken == count) clickedSinceWatchStart_ = true;
    return taken == count;
}

void Win32Platform::sleepMs(std::int32_t milliseconds) {
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

std::int64_t Win32Platform::nowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

bool Win32Platform::mouseButtonDown() {
    // The physical buttons, whatever the user's swap. The one the tool clicks with is down
    // for its own click too, until the release has come through the watch's hook.
    const int own = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    const bool ownClickPassing = mouseWatch_ && mouseWatch_->ownReleasePending();
    for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2})
        if ((GetAsyncKeyState(button) & 0x8000) && !(ownClickPassing && button == own)) return true;
    return false;
}

bool Win32Platform::watchHand(bool on) {
    if (!on) {
        mouseWatch_.reset();  // takes the hook away and ends its thread
        return false;
    }
    HWND window = asHwnd(controls_.window_);
    if (mouseWatch_ || !window) return mouseWatch_ != nullptr;
    watchStartTriedMs_ = GetTickCount64();
    auto watch = std::make_unique<win::MouseWatch>();
    // Without the hook (Windows refused it) only the pointer check guards the person
    // (PointerCheck.h), and the caption says so. The hook steps aside for the tool's
    // clicks under Wine only (Wine.h).
    const auto ownInput = win::runsUnderWine() ? win::MouseWatch::OwnInput::hookStepsAside
                                     : win::MouseWatch::OwnInput::throughTheHook;
    if (watch->start(window, win::handInputMessage, ownInput)) mouseWatch_ = std::move(watch);
    clickedSinceWatchStart_ = false;
    return mouseWatch_ != nullptr;
}

bool Win32Platform::renewHandWatch() {
    if (mouseWatch_) {
        mouseWatch_->renew();
        return true;
    }
    // A watch that Windows refused is tried again, at most once a second: each try starts
    // a thread.
    if (GetTickCount64() - watchStartTriedMs_ < 1000) return false;
    return watchHand(true);
}

void Win32Platform::fineTimer(bool on) {
    if (on == fineTimer_) return;
    if (on) {
        // Without it the system timer ticks every 15.6 ms: the 10 ms pause inside a pair
        // lasts a whole tick, and a pace of 1-15 ms waits for tick boundaries.
        honourTimerResolutionWhenHidden();
        fineTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    } else {
        timeEndPeriod(1);  // each raise given back once, as winmm asks
        fineTimer_ = false;
    }
}

