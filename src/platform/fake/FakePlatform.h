#pragma once
// An in-memory platform for tests and benchmarks: windows with captions, rectangles
// and pixels; a virtual clock that only pauses move; a click log; the tool's own
// controls as plain values; and the user's actions (typing, slider moves, button
// clicks, F4) routed to the same handlers the Windows layer calls.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/HandWatch.h"
#include "control/Platform.h"
#include "screen/Bitmap.h"

struct AppState;

class FakePlatform final : public Platform, public Controls {
public:
    explicit FakePlatform(AppState& state);

    // --- the outside world ---
    // The window map: windows lie in the order they were added, each later one above
    // the earlier ones; the tool's own window (ownRect, topmost) lies above them all.
    // Where none is, a click reaches no window (the desktop).
    struct Window {
        std::string caption;
        Rect rect;
        Bitmap pixels;  // what a capture of the window shows (outer rectangle)
        bool alive = true;
        bool minimised = false;
        bool hidden = false;        // not shown, or cloaked on another virtual desktop
        bool disabled = false;      // a modal dialog of its own is open
        bool higherRights = false;  // its process runs with higher rights than the tool
        bool captureFails = false;  // a capture of it gives nothing
        WindowHandle parent = nullptr;  // for a child window
        WindowHandle owner = nullptr;   // for an owned top-level window (a popup)
    };
    WindowHandle addWindow(const std::string& caption, Rect rect, Bitmap pixels = {});
    Window& windowOf(WindowHandle handle);
    void closeWindow(WindowHandle handle) { windowOf(handle).alive = false; }
    void moveWindowTo(WindowHandle handle, std::int32_t left, std::int32_t top);
    static WindowHandle ownHandle() { return reinterpret_cast<WindowHandle>(std::intptr_t{-1}); }

    struct Click {
        double timeMs;
        std::int32_t x, y;
    };
    std::vector<Click> clicks;
    double clockMs = 0;  // the virtual clock
    std::int32_t screenW = 1280, screenH = 1024;
    // The monitors, in the tool's own (logical) pixels; a point on none of them is off the
    // desktop.
    std::vector<Rect> monitors{Rect{0, 0, 1280, 1024}};
    // A display scaled per monitor, as Windows shows it to DPI-unaware programs: the scale
    // of each of `monitors` in percent (none listed: 100). A monitor keeps its top-left
    // corner in physical pixels and spans its size times its scale there; a window shows
    // scaled by the monitor that holds its centre, and a point of it converts only while
    // it lies in the window. Once any scale differs from 100, click places, the window
    // at a place, the pointer and the click log are in physical pixels, and onClick gets
    // the logical point of the window at the place.
    std::vector<std::int32_t> scales;
    // Answers of Windows to the next click attempts, one each (false: refused); an
    // empty list accepts. A refused click is not in `clicks`.
    std::vector<bool> clickAnswers;
    int refusedClicks = 0;
    int captures = 0;  // captures of a window (not of the screen)
    int windowLooks = 0;  // windowAt calls: what lies at a point
    // What a program behind a window does with a click that Windows took (a game).
    std::function<void(std::int32_t x, std::int32_t y)> onClick;
    bool hotkeyTakenElsewhere = false;
    bool failWindowCreation = false;
    int moveWindowCalls = 0;
    // The window's start-up calls as they came: "prepareUi", "createControlWindow",
    // "moveWindow", "registerHotkey", "showControlWindow", "runMessageLoop".
    std::vector<std::string> startUpCalls;

    // --- the tool's window as the user sees it ---
    std::map<Control, std::string> texts;  // GBK bytes
    std::map<Control, bool> disabled;
    std::int32_t slider = 0;
    bool checked = true;
    std::string caption;
    int captionWrites = 0;
    Rect ownRect{50, 50, 50 + 285, 50 + 162};
    bool shown = false;
    std::int32_t timerRunningPeriod = 0;  // what the timer really does
    double timerStartedAt = 0;            // a new schedule starts a new rhythm
    int timerSchedules = 0;               // how often a schedule was (re)started
    int ticks = 0;                        // ticks of the timer so far
    double wakeAt = -1;                   // the wake-up timer's one wake-up, or -1 for none
    int wakeSchedules = 0;
    std::int32_t registeredHotkey = 0;
    // What is held while auto-clicking runs, and how often each was taken and given back.
    bool handWatched = false, fineTimerOn = false;
    int handWatchStarts = 0, handWatchStops = 0, fineTimerRaises = 0, fineTimerReleases = 0;

    // User actions. Typing goes through the keyboard filter and the 4-character limit.
    void type(const std::string& keys);
    void paste(const std::string& gbk);  // not filtered, only cut to 4 characters
    void clearPaceText();                // select all, delete
    void moveSlider(std::int32_t position);
    void click(Control button);
    void pressF4();
    // Runs the timers for `ms` of virtual time: each due tick runs onTick, each due
    // wake-up onWake, in the order they fall due.
    void advance(double ms);
    // A mouse event of the desktop now: seen by the tool only while it watches the hand.
    // The person's and another program's move the real buttons (buttonDown).
    enum class From { person, anotherProgram, tool };
    void mouse(HandInput::Kind kind, std::int32_t x, std::int32_t y, From from = From::person);
    // Whether a mouse button is down, as the mouse itself says; set it to let a button go
    // without the watch seeing it.
    bool buttonDown = false;
    // The pointer, in the space the watch reports in: moved by every mouse event and by the
    // tool's clicks; set it to move the pointer unseen (a window with higher rights in
    // front, a program that sets the pointer). With pointerFollowsClicks false the tool's
    // own input leaves it where it is (Wine's answer to the tool's moves).
    ScreenPoint pointer{640, 512};
    bool pointerFollowsClicks = true;
    bool pointerReadable = true;
    // Windows refuses the watch's hook; how often the watch was renewed.
    bool watchRefused = false;
    int watchRenewals = 0;

    // What runMessageLoop does before "the user closes the window".
    std::function<void()> whileRunning;

    // Platform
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
    std::int32_t screenWidth() override { return screenW; }
    std::int32_t screenHeight() override { return screenH; }
    bool leftClickAt(std::int32_t x, std::int32_t y) override;
    void sleepMs(std::int32_t milliseconds) override { clockMs += milliseconds; }
    std::int64_t nowMs() override { return static_cast<std::int64_t>(clockMs); }
    bool mouseButtonDown() override { return buttonDown; }
    bool pointerPosition(ScreenPoint& at) override;
    ScreenPoint pointerAfterClick(ScreenPoint click) override;
    void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override;
    bool registerHotkey(WindowHandle window, std::int32_t id) override;
    bool watchHand(bool on) override;
    void fineTimer(bool on) override;
    bool renewHandWatch() override;
    void prepareUi() override { startUpCalls.push_back("prepareUi"); }
    Controls* createControlWindow() override;
    void showControlWindow() override {
        startUpCalls.push_back("showControlWindow");
        shown = true;
    }
    void runMessageLoop() override;

    // Controls
    std::string text(Control edit) override { return texts[edit]; }
    void setText(Control edit, const std::string& gbk) override { texts[edit] = gbk; }
    std::int32_t sliderPosition() override { return slider; }
    void setSliderPosition(std::int32_t position) override { slider = position; }
    bool isChecked(Control) override { return checked; }
    void setDisabled(Control control, bool value) override { disabled[control] = value; }
    void setTimer(std::int32_t period) override;
    void setWakeTimer(std::int32_t delay) override {
        wakeAt = delay > 0 ? clockMs + delay : -1;
        ++wakeSchedules;
    }
    void setCaption(const std::string& utf8) override {
        caption = utf8;
        ++captionWrites;
    }
    WindowHandle window() override { return ownHandle(); }
    WindowHandle hotkeyReceiver() override { return ownHandle(); }

private:
    AppState& state_;
    std::vector<Window> windows_;
    double nextTickAt_ = 0;

    // The scaled display's own arithmetic.
    bool scaled() const;
    std::int32_t scaleOf(std::size_t monitor) const;
    // The monitor that holds the rectangle's centre, or monitors.size() for none.
    std::size_t monitorOf(const Rect& rect) const;
    ScreenPoint toPhysical(std::size_t monitor, ScreenPoint logical) const;
    ScreenPoint toLogical(std::size_t monitor, ScreenPoint physical) const;
    Rect shownAt(const Rect& logical) const;  // a window's rectangle on the screen
};
