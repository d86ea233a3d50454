#pragma once
// The watch on the person's mouse: a low-level mouse hook on a thread of its own, which
// posts the mouse events of the desktop that no program injected to a window of the GUI
// thread.
//
// A thread of its own because every mouse event of the desktop, the tool's own clicks
// included, waits until the low-level hooks have returned; in the GUI thread, which
// blocks 10 ms inside each pair, the clicks of a pair would reach the game only after
// the tick.
#include "platform/win32/ScopedWin.h"

#include <mutex>

#include "autoplay/HandWatch.h"

namespace win {

// How the watch's events reach the control window.
constexpr UINT handInputMessage = WM_APP + 1;

class MouseWatch {
public:
    MouseWatch() = default;
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;
    ~MouseWatch() { stop(); }

    // Installs the hook; each event reaches `window` as `message`, to be read back with
    // handInputOf. False (and nothing running) when the hook could not be installed.
    bool start(HWND window, UINT message);
    // Takes the hook away and ends its thread.
    void stop();

    static HandInput handInputOf(WPARAM wParam, LPARAM lParam);

    // The tool's own clicks pass with the hook taken away for a moment: Wine queues the
    // events of an injection one by one while a low-level hook is installed, so that other
    // input (such as the X server's echo of an earlier pointer move) could come between a
    // click's motion and its press and move the press elsewhere. holdOff returns once the
    // hook is away; resume has the watch's thread put it back, without waiting for it.
    void holdOff();
    void resume();

    // Shared by the GUI thread and the watch's thread.
    struct Hook {
        std::mutex lock;
        HHOOK handle = nullptr;
        bool wanted = true;  // false from holdOff to resume
    };

private:
    ScopedHandle thread_;
    ScopedHandle hookAway_;  // signalled by the watch's thread when it took the hook away
    DWORD threadId_ = 0;
    Hook hook_;
};

}  // namespace win
