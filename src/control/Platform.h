#pragma once
// What the rest of the tool needs of the operating system, and of its own window.
// Two implementations: the Win32 one (platform/win32) and an in-memory fake for tests.
// Nothing outside platform/ and the program's entry point includes a Windows header;
// window handles travel as opaque pointers.
#include <cstdint>
#include <string>

#include "screen/ScreenGeometry.h"
#include "utils/ByteBuffer.h"

using WindowHandle = void*;

class Controls;

// The system services: window lookup, capture, input, placement, hotkey, the fatal box.
class Platform {
public:
    virtual ~Platform() = default;

    // A top-level window with exactly this caption (UTF-8), or nullptr.
    virtual WindowHandle findWindow(const std::string& caption) = 0;
    // The outer rectangle in screen pixels; false (and `rect` untouched) if there is none,
    // as for a window that has been closed.
    virtual bool windowRect(WindowHandle window, Rect& rect) = 0;
    virtual bool isMinimised(WindowHandle window) = 0;
    // Shown, and not cloaked (on another virtual desktop); a minimised window counts as
    // shown here.
    virtual bool isVisible(WindowHandle window) = 0;
    // False while the window takes no input: a modal dialog of its own is open.
    virtual bool isEnabled(WindowHandle window) = 0;
    // Whether the window's process runs with higher rights (integrity level) than the
    // tool: Windows then drops the tool's injected input without a word. False when it
    // cannot be told.
    virtual bool runsWithHigherRights(WindowHandle window) = 0;
    // Where a click at `point` of the game window (its logical pixels, the tool's own
    // space) goes: the place that windowAt, leftClickAt and pointerAfterClick take, in
    // physical pixels on a display Windows scales per monitor. False when Windows cannot
    // convert the point, or the place lies on no monitor (Windows would put the click on
    // the nearest one instead).
    virtual bool clickPlace(WindowHandle game, ScreenPoint point, ScreenPoint& place) = 0;
    // The window that a click at this place would reach (the innermost child), or nullptr
    // where there is none.
    virtual WindowHandle windowAt(std::int32_t x, std::int32_t y) = 0;
    // A child window's parent, a top-level window's owner; nullptr for an unowned
    // top-level window.
    virtual WindowHandle containerOf(WindowHandle window) = 0;
    // BMP file bytes (24 bits, bottom-up) of the window's whole outer rectangle, or of the
    // primary screen for nullptr; empty when nothing could be captured.
    virtual ByteBuffer captureWindowImage(WindowHandle window) = 0;
    virtual std::int32_t screenWidth() = 0;
    virtual std::int32_t screenHeight() = 0;

    // One left click, as the game sees it, at a place (clickPlace). False when Windows
    // refused the press or the release (a secure desktop, a locked workstation).
    virtual bool leftClickAt(std::int32_t x, std::int32_t y) = 0;
    // Blocks the GUI thread; no message is handled meanwhile.
    virtual void sleepMs(std::int32_t milliseconds) = 0;
    // A steady clock in milliseconds, the one that hand input is stamped with.
    virtual std::int64_t nowMs() = 0;
    // Whether a mouse button is down now, as the mouse itself says: the watch on the
    // person's hand can miss a press or a release. The tool's own click, still on its way
    // through the system, is not counted.
    virtual bool mouseButtonDown() = 0;
    // Where the pointer is now, in the space the watch reports in (physical pixels on
    // Windows); false when it cannot be read.
    virtual bool pointerPosition(ScreenPoint& at) = 0;
    // Where the tool's click at `click` (a place, as leftClickAt takes it) leaves the
    // pointer, in the space the pointer is read in.
    virtual ScreenPoint pointerAfterClick(ScreenPoint click) = 0;

    virtual void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height) = 0;
    // Registers F4 (no modifiers) under `id`; false if another program holds it.
    virtual bool registerHotkey(WindowHandle window, std::int32_t id) = 0;

    // Held only while auto-clicking runs, and given back at every stop (the control
    // logic calls these when the timer starts and stops, once each way):
    // - the watch on the person's mouse, which reports their input through onHandInput;
    //   true when it runs (false when stopped, or when Windows refused its hook);
    virtual bool watchHand(bool on) = 0;
    // - a fine system timer, so that short paces and the pause inside a pair hold.
    virtual void fineTimer(bool on) = 0;
    // While the watch is on: puts its hook back at once (Windows may have removed it), or
    // tries to start a watch that could not start. True when the watch runs.
    virtual bool renewHandWatch() = 0;

    // The tool's own window. prepareUi readies window classes and common controls;
    // createControlWindow builds the window and all its controls (hidden) and returns
    // them, or nullptr; runMessageLoop returns once the window has been closed.
    virtual void prepareUi() = 0;
    virtual Controls* createControlWindow() = 0;
    virtual void showControlWindow() = 0;
    virtual void runMessageLoop() = 0;
};

// The controls of the tool's own window, named by what they are for (the window's own
// names beside them). Writes here raise no event: the handlers that follow a write are run
// by the control logic itself (control/ControlWindow), the same way on every platform.
enum class Control {
    autoStopBox,     // 选择框1: stop by itself when no pair is left
    fastestButton,   // 按钮3: the fastest pace
    hintLabel,       // 标签2: the two-line hint
    secondsBox,      // 编辑框1: seconds per pair (read-only)
    unitsLabel,      // 标签4: the units
    paceSlider,      // 滑块条1: the pace
    paceBox,         // 编辑框2: milliseconds per pair
    testButton,      // 按钮7: test (out of sight)
    hotkeyLabel,     // 标签1: hotkey receiver (out of sight)
    classifyButton,  // 按钮2: classify (out of sight)
    captureButton,   // 按钮1: capture (out of sight)
};

class Controls {
public:
    virtual ~Controls() = default;

    // Edit box texts, as GBK (code page 936) bytes: what the pace conversions read.
    virtual std::string text(Control edit) = 0;
    virtual void setText(Control edit, const std::string& gbk) = 0;

    virtual std::int32_t sliderPosition() = 0;
    virtual void setSliderPosition(std::int32_t position) = 0;  // already within 1..1000

    virtual bool isChecked(Control checkBox) = 0;
    virtual void setDisabled(Control control, bool disabled) = 0;

    // The timer behind the auto-clicking: a tick every `period` ms from now, or none for 0.
    // The rules for negative and repeated periods live in the control logic.
    virtual void setTimer(std::int32_t period) = 0;
    // A second timer, for the waits between readings: one wake-up `delay` ms from now
    // (replacing any earlier one), or none for 0.
    virtual void setWakeTimer(std::int32_t delay) = 0;

    virtual void setCaption(const std::string& utf8) = 0;

    virtual WindowHandle window() = 0;
    virtual WindowHandle hotkeyReceiver() = 0;  // 标签1
};
