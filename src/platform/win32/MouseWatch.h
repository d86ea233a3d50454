#pragma once
// The watch on the person's mouse: a low-level mouse hook on a thread of its own, which
// posts the mouse events of the desktop that are not the tool's own to a window of the
// GUI thread. The tool's own input carries a marker of its own (ownInputMarker); input
// that any other program injects (remote control, an on-screen keyboard, a pen driver)
// is the person's like the mouse itself.
//
// A thread of its own because every mouse event of the desktop, the tool's own clicks
// included, waits until the low-level hooks have returned; in the GUI thread, which
// blocks 10 ms inside each pair, the clicks of a pair would reach the game only after
// the tick.
#include "platform/win32/ScopedWin.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "control/HandWatch.h"

namespace win {

// How the watch's events reach the control window.
constexpr UINT handInputMessage = WM_APP + 1;
// The extra-info field of every event the tool injects.
constexpr ULONG_PTR ownInputMarker = 0x4D52564E;  // "MRVN"
// Windows removes a low-level hook without notice when one of its calls takes longer than
// the LowLevelHooksTimeout. The tool's own presses must come through the hook: one that
// has not within this time shows that the hook is gone, and it is installed again.
constexpr DWORD lostHookMs = 300;
constexpr DWORD lostHookCheckMs = 100;

// Sends the tool's own input, marked, while no watch runs. What SendInput answers.
UINT sendOwnInput(INPUT* inputs, UINT count);

class MouseWatch {
public:
    // How the tool's own input passes the watch.
    enum class OwnInput {
        // Through the hook, which knows it by its marker: the person's input is never
        // missed, and a lost hook shows (Windows).
        throughTheHook,
        // With the hook taken away for the moment and put back right after (Wine only,
        // see Wine.h): Wine queues the events of an injection one by one while a
        // low-level hook of the process is installed, so that other input (the X
        // server's echo of an earlier pointer move) can come between a click's motion
        // and its press and move the press elsewhere. The hook is new after every
        // injection, so one that was lost comes back with the tool's next click.
        hookStepsAside,
    };

    MouseWatch() = default;
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;
    ~MouseWatch() { stop(); }

    // Installs the hook; each event reaches `window` as `message`, to be read back with
    // handInputOf. False (and nothing running) when the hook could not be installed.
    bool start(HWND window, UINT message, OwnInput ownInput);
    // Takes the hook away and ends its thread.
    void stop();

    // Sends the tool's own input, marked, the way `ownInput` says. What SendInput answers.
    UINT send(INPUT* inputs, UINT count);

    // Puts the hook back at once, a new one in place of the old (Windows may have
    // removed it without notice), on the watch's thread.
    void renew();
    // Whether a release of the tool's own has been sent and has not come through the hook
    // yet (through the hook only; with the hook stepping aside the input is taken at once).
    bool ownReleasePending() const;

    // The hook installed now, or nullptr (the tests take it away behind the watch's back).
    HHOOK installedHook();

    static HandInput handInputOf(WPARAM wParam, LPARAM lParam);

    // Shared by the GUI thread and the watch's thread.
    struct Shared {
        std::mutex lock;
        HHOOK handle = nullptr;
        bool wanted = true;  // hookStepsAside: false while the hook is taken away
        // The tool's own presses: sent (GUI thread), and come through the hook.
        std::atomic<std::uint32_t> ownPressesSent{0};
        std::atomic<std::uint32_t> ownPressesSeen{0};
        // ... and their releases.
        std::atomic<std::uint32_t> ownReleasesSent{0};
        std::atomic<std::uint32_t> ownReleasesSeen{0};
    };

private:
    void holdOff();
    void resume();

    ScopedHandle thread_;
    DWORD threadId_ = 0;
    OwnInput ownInput_ = OwnInput::throughTheHook;
    Shared shared_;
};

}  // namespace win
