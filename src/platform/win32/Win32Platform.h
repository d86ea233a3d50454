#pragma once
// The Windows side of the tool, kept apart from the portable logic the way a GUI
// backend is. All with the W API (user32, gdi32, comctl32); one file per concern:
//   - Window.cpp: the control window with its eleven controls (Controls; edit texts are
//     handed over as GBK bytes), the auto-click timer and the caption, the user's own
//     actions, timer ticks and F4 presses passed on to the control logic's handlers,
//     RegisterHotKey for F4, MoveWindow, the window class, common controls and the
//     message loop;
//   - Game.cpp: the game window found by its UTF-8 caption and looked at: GetWindowRect,
//     IsIconic, IsWindowVisible and cloaking, IsWindowEnabled, the integrity level of its
//     process, the place of a click point (in physical pixels where Windows converts the
//     game's points, screen/DisplayMap.h), the window at a place with its parents and
//     owners, the monitors, the screen size; GameCapture.cpp: a window or the screen as
//     24-bit BMP bytes;
//   - Input.cpp: clicks (SendInput, the point carried by the press and the release, its
//     count checked, a release sent alone after a press taken alone), the watch on the person's mouse while auto-clicking runs (a
//     low-level hook on its own thread, MouseWatch.h), the fine timer while clicking
//     (timeBeginPeriod(1), winmm, kept when out of sight), Sleep and GetTickCount64;
//   - Pointer.cpp: where the pointer is, and where the tool's click leaves it, in the
//     watch's physical pixels; Dpi.h: physical pixels, where Windows has them;
//   - FatalBox.cpp: showFatalErrorBox, the handler that the program installs for
//     fatalError, and what is stopped before it shows.
// No Windows header here: handles are kept as void*.
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "control/Platform.h"
#include "screen/DisplayMap.h"

struct AppState;
namespace win {
class MouseWatch;
}

class Win32Controls final : public Controls {
public:
    std::string text(Control edit) override;
    void setText(Control edit, const std::string& gbk) override;
    std::int32_t sliderPosition() override;
    void setSliderPosition(std::int32_t position) override;
    bool isChecked(Control checkBox) override;
    void setDisabled(Control control, bool disabled) override;
    void setTimer(std::int32_t period) override;
    void setWakeTimer(std::int32_t delay) override;
    void setCaption(const std::string& utf8) override;
    WindowHandle window() override { return window_; }
    WindowHandle hotkeyReceiver() override { return handle(Control::hotkeyLabel); }

    WindowHandle handle(Control control) const {
        return controls_[static_cast<std::size_t>(control)];
    }

private:
    friend class Win32Platform;
    friend struct Win32Messages;

    static constexpr std::size_t controlCount = static_cast<std::size_t>(Control::captureButton) + 1;

    void* window_ = nullptr;
    std::array<void*, controlCount> controls_{};
    void* focus_ = nullptr;      // the control to give the focus back to on activation
    int programWrites_ = 0;      // > 0 while we write a control: its notifications are ours
};

class Win32Platform final : public Platform {
public:
    // The handlers of the user's actions run on `state`.
    explicit Win32Platform(AppState& state);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    WindowHandle findWindow(const std::string& caption) override;
    bool windowRect(WindowHandle window, Rect& rect) override;
    bool isMinimised(WindowHandle window) override;
    bool isVisible(WindowHandle window) override;
    bool isEnabled(WindowHandle window) override;
    bool runsWithHigherRights(WindowHandle window) override;
    bool clickPlace(WindowHandle game, ScreenPoint point, ScreenPoint& place) override;
    WindowHandle windowAt(std::int32_t x, std::int32_t y) override;
    WindowHandle containerOf(WindowHandle window) override;
    ByteBuffer captureWindowImage(WindowHandle window) override;
    std::int32_t screenWidth() override;
    std::int32_t screenHeight() override;
    bool leftClickAt(std::int32_t x, std::int32_t y) override;
    void sleepMs(std::int32_t milliseconds) override;
    std::int64_t nowMs() override;
    bool mouseButtonDown() override;
    bool pointerPosition(ScreenPoint& at) override;
    ScreenPoint pointerAfterClick(ScreenPoint click) override;
    void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override;
    bool registerHotkey(WindowHandle window, std::int32_t id) override;
    bool watchHand(bool on) override;
    void fineTimer(bool on) override;
    bool renewHandWatch() override;
    // For the fatal error: no handler of the control logic runs any more (F4 unregistered,
    // no tick), and what the clicking held is given back.
    void stopEverythingRunning();

    void prepareUi() override;
    Controls* createControlWindow() override;
    void showControlWindow() override;
    void runMessageLoop() override;

private:
    friend struct Win32Messages;

    AppState& state_;
    Win32Controls controls_;
    bool classRegistered_ = false;
    // Reads the monitors, in the tool's space and in physical pixels, unless known.
    void readMonitors();

    std::unique_ptr<win::MouseWatch> mouseWatch_;  // while auto-clicking runs
    DisplayMap display_;  // read again after a display change and at every F4
    std::uint64_t watchStartTriedMs_ = 0;          // the last try to start a refused watch
    bool clickedSinceWatchStart_ = false;          // under Wine: the first click moves first (Wine.h)
    bool monitorsKnown_ = false;
    bool fineTimer_ = false;
    void* hotkeyWindow_ = nullptr;  // where F4 is registered, under hotkeyId_
    int hotkeyId_ = 0;
};

// Shows `text` (UTF-8) in an error box without owner, topmost (never hidden behind the
// game or the tool's own topmost window), and ends the process with exit code
// -1 at once: no exit routine runs, so nothing is cleaned up.
[[noreturn]] void showFatalErrorBox(const char* text);
// The program's handler for fatalError: the platform's stopEverythingRunning, then the box.
void endOnFatalError(Win32Platform& platform);
