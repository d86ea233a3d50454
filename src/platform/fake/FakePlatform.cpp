/*
 * Simulates a desktop in memory, with a clock that moves only as the code here and its users move
 * it. Windows are entries of a list and the control window is this object itself. Calls that play
 * the person (typing, clicking, F4, the mouse) raise the program's events, and the program's
 * answers come back through the platform methods, which change the shared state and count or
 * record what was asked. advance drives the rest: it fires due wake-ups and ticks in time order.
 * Window rectangles are in logical pixels, while clicks and windowAt use physical ones.
 */
#include "platform/fake/FakePlatform.h"

#include <algorithm>
#include <stdexcept>

#include "control/AppState.h"
#include "control/ControlWindow.h"
#include "control/Events.h"

FakePlatform::FakePlatform(AppState& state) : state_(state) {}

WindowHandle FakePlatform::addWindow(const std::string& title, Rect rect, Bitmap pixels) {
    windows_.push_back(Window{title, rect, std::move(pixels)});
    // A handle is the window's position in the list plus one, so the first window gets 1 and null
    // stays free for "no window".
    return reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(windows_.size()));
}

FakePlatform::Window& FakePlatform::windowOf(WindowHandle handle) {
    const auto index = reinterpret_cast<std::intptr_t>(handle);
    // A null handle becomes index 0 and throws here, which is why the queries below test for null,
    // and for the control window, before they ask.
    if (index < 1 || index > static_cast<std::intptr_t>(windows_.size()))
        throw std::out_of_range("no such fake window");
    return windows_[static_cast<std::size_t>(index - 1)];
}

WindowHandle FakePlatform::findWindow(const std::string& title) {
    // A closed window keeps its place in the list, so later handles stay valid; among live windows
    // of the same caption the one added first wins.
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].alive && windows_[i].caption == title)
            return reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(i + 1));
    return nullptr;
}

bool FakePlatform::windowRect(WindowHandle handle, Rect& rect) {
    if (handle == ownHandle()) {
        rect = ownRect;
        return true;
    }
    if (!handle) return false;
    const Window& w = windowOf(handle);
    // A closed window has no rectangle: false, with rect left as the caller had it.
    if (!w.alive) return false;
    rect = w.rect;
    return true;
}

bool FakePlatform::isMinimised(WindowHandle handle) {
    return handle && handle != ownHandle() && windowOf(handle).minimised;
}

bool FakePlatform::isVisible(WindowHandle handle) {
    return handle == ownHandle() || (handle && windowOf(handle).alive && !windowOf(handle).hidden);
}

bool FakePlatform::isEnabled(WindowHandle handle) {
    return handle == ownHandle() || (handle && !windowOf(handle).disabled);
}

bool FakePlatform::runsWithHigherRights(WindowHandle handle) {
    return handle && handle != ownHandle() && windowOf(handle).higherRights;
}

namespace {
// Rounded down, negative values included.
std::int32_t floorDiv(std::int64_t a, std::int64_t b) {
    // Division truncates towards zero, so one is taken off when there is a remainder and the signs
    // differ: -7 / 2 gives -3, remainder -1, and so -4.
    return static_cast<std::int32_t>(a / b - ((a % b != 0) && ((a < 0) != (b < 0))));
}
// The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
// belongs to one of them only.
bool holds(const Rect& r, ScreenPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

// One monitor off 100 percent is enough to switch the conversions on; for monitors at 100 they
// change nothing.
bool FakePlatform::scaled() const {
    for (std::int32_t s : scales)
        if (s != 100) return true;
    return false;
}

std::int32_t FakePlatform::scaleOf(std::size_t monitor) const {
    return monitor < scales.size() ? scales[monitor] : 100;
}

// The monitor that holds the rectangle's centre, or monitors.size() when none does; the
// conversions below take that value as "leave the point alone".
std::size_t FakePlatform::monitorOf(const Rect& rect) const {
    const ScreenPoint centre{floorDiv(std::int64_t{rect.left} + rect.right, 2), floorDiv(std::int64_t{rect.top} + rect.bottom, 2)};
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (holds(monitors[i], centre)) return i;
    return monitors.size();
}

// Scales the distance from the monitor's top left corner, which itself stays put. With left 0 and
// scale 150, x 101 becomes 151.
ScreenPoint FakePlatform::toPhysical(std::size_t monitor, ScreenPoint p) const {
    if (monitor >= monitors.size()) return p;
    const Rect& m = monitors[monitor];
    const std::int32_t s = scaleOf(monitor);
    return {m.left + floorDiv(std::int64_t{p.x - m.left} * s, 100), m.top + floorDiv(std::int64_t{p.y - m.top} * s, 100)};
}

// The way back also rounds down, so a round trip can lose a pixel: at 150 percent, 101 goes to 151
// and returns as 100.
ScreenPoint FakePlatform::toLogical(std::size_t monitor, ScreenPoint p) const {
    if (monitor >= monitors.size()) return p;
    const Rect& m = monitors[monitor];
    const std::int32_t s = scaleOf(monitor);
    return {m.left + floorDiv(std::int64_t{p.x - m.left} * 100, s), m.top + floorDiv(std::int64_t{p.y - m.top} * 100, s)};
}

Rect FakePlatform::shownAt(const Rect& r) const {
    if (!scaled()) return r;
    // Both corners use the one monitor that holds the centre, so a window lying across two
    // monitors is scaled by a single factor.
    const std::size_t m = monitorOf(r);
    const ScreenPoint topLeft = toPhysical(m, {r.left, r.top}), bottomRight = toPhysical(m, {r.right, r.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Turns a logical point of the game's window into the physical place to click. False, with place
// untouched, when the window is gone or the place lies on no monitor.
bool FakePlatform::clickPlace(WindowHandle game, ScreenPoint point, ScreenPoint& place) {
    ScreenPoint at = point;
    if (scaled()) {
        Rect rect;
        if (!windowRect(game, rect)) return false;
        // Windows converts a point of the window only.
        if (point.x < rect.left || point.x > rect.right || point.y < rect.top || point.y > rect.bottom) return false;
        at = toPhysical(monitorOf(rect), point);
    }
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Rect& m = monitors[i];
        // Monitor sizes are logical and are scaled before the test: 1000 wide at 150 percent
        // covers 1500 physical pixels.
        const Rect shown{m.left, m.top, m.left + floorDiv(std::int64_t{m.right - m.left} * scaleOf(i), 100),
                         m.top + floorDiv(std::int64_t{m.bottom - m.top} * scaleOf(i), 100)};
        if (holds(shown, at)) {
            place = at;
            return true;
        }
    }
    return false;
}

void FakePlatform::moveWindowTo(WindowHandle handle, std::int32_t left, std::int32_t top) {
    Rect& r = windowOf(handle).rect;
    // The new rectangle is built whole before it replaces the old one, so the size survives: left
    // 10, right 110 moved to left 0 gives right 100.
    r = {left, top, left + r.right - r.left, top + r.bottom - r.top};
}

WindowHandle FakePlatform::windowAt(std::int32_t x, std::int32_t y) {
    ++windowLooks;
    auto contains = [&](const Rect& r) { return holds(shownAt(r), {x, y}); };
    // The control window counts as topmost: where it lies, no other window is found.
    if (contains(ownRect)) return ownHandle();
    // A window shows when it and every parent it lies in are open and not minimised.
    auto shows = [&](WindowHandle h) {
        // The depth limit ends the walk even if parents were linked in a circle.
        for (int depth = 0; h && depth < 64; ++depth) {
            const Window& w = windowOf(h);
            if (!w.alive || w.minimised || w.hidden) return false;
            h = w.parent;
        }
        return true;
    };
    // Searched from the last added to the first, so a later window lies over an earlier one. The
    // test comes before the decrement, which lets the unsigned index reach 0 and copes with an
    // empty list.
    for (std::size_t i = windows_.size(); i-- > 0;) {
        const auto handle = reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(i + 1));
        if (contains(windows_[i].rect) && shows(handle)) return handle;
    }
    return nullptr;
}

WindowHandle FakePlatform::containerOf(WindowHandle handle) {
    if (!handle || handle == ownHandle()) return nullptr;
    const Window& w = windowOf(handle);
    // The parent goes before the owner; a window with neither gives null, which ends a climb
    // through the containers.
    return w.parent ? w.parent : w.owner;
}

ByteBuffer FakePlatform::captureWindowImage(WindowHandle handle) {
    if (!handle) {
        // The whole screen: black, with every live window painted in.
        Bitmap screen;
        screen.create(screenW, screenH, 24);
        // Painted in the order of the list, so later windows cover earlier ones, the same stacking
        // as in windowAt.
        for (const Window& w : windows_) {
            if (!w.alive || w.minimised) continue;
            for (std::int32_t y = 0; y < w.pixels.height(); ++y)
                for (std::int32_t x = 0; x < w.pixels.width(); ++x)
                    screen.setPixel(w.rect.left + x, w.rect.top + y, w.pixels.getPixel(x, y));
        }
        return screen.toBmp();
    }
    // Counts captures of a single window, failed ones included; pictures of the whole screen are
    // not counted.
    ++captures;
    const Window& w = windowOf(handle);
    if (!w.alive || w.captureFails) return {};
    if (w.hidden) {
        // Nothing of a window that is not shown is on the screen: all black.
        Bitmap black;
        black.create(w.pixels.width(), w.pixels.height(), 24);
        return black.toBmp();
    }
    return w.pixels.toBmp();
}

bool FakePlatform::leftClickAt(std::int32_t x, std::int32_t y) {
    // Prepared answers are used up one per click, from the front; once they run out, clicks are
    // accepted.
    if (!clickAnswers.empty()) {
        const bool accepted = clickAnswers.front();
        clickAnswers.erase(clickAnswers.begin());
        // A refused click leaves only this count: no entry in clicks, no onClick, no mouse events,
        // and the pointer stays.
        if (!accepted) {
            ++refusedClicks;
            return false;
        }
    }
    clicks.push_back({clockMs, x, y});
    if (onClick) {
        // Delivered in the logical pixels of the window at the place, as Windows does.
        ScreenPoint at{x, y};
        if (const WindowHandle below = windowAt(x, y); scaled() && below && below != ownHandle())
            at = toLogical(monitorOf(windowOf(below).rect), at);
        onClick(at.x, at.y);
    }
    // The tool's own click, as the hand watch sees it: a press and a release with its
    // marker, at the place, where the click leaves the pointer.
    mouse(HandInput::Kind::buttonDown, x, y, From::tool);
    mouse(HandInput::Kind::buttonUp, x, y, From::tool);
    return true;
}

bool FakePlatform::pointerPosition(ScreenPoint& at) {
    if (pointerReadable) at = pointer;
    return pointerReadable;
}

ScreenPoint FakePlatform::pointerAfterClick(ScreenPoint click) {
    return click;  // the place itself: leftClickAt puts the pointer there
}

void FakePlatform::mouse(HandInput::Kind kind, std::int32_t x, std::int32_t y, From from) {
    // The pointer and button state are kept up even while nobody watches, so pointerPosition
    // answers either way. The tool's clicks move the pointer only where pointerFollowsClicks says
    // so.
    if (from != From::tool || pointerFollowsClicks) pointer = {x, y};
    // Only the person's presses count as a held button; the tool's own must not look like a hand
    // on the mouse.
    if (from != From::tool && kind == HandInput::Kind::buttonDown) buttonDown = true;
    if (from != From::tool && kind == HandInput::Kind::buttonUp) buttonDown = false;
    if (handWatched) onHandEvent(state_, HandInput{kind, x, y, from == From::tool, nowMs()});
}

void FakePlatform::moveWindow(WindowHandle, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
    ++moveWindowCalls;
    startUpCalls.push_back("moveWindow");
    ownRect = {x, y, x + width, y + height};
}

bool FakePlatform::registerHotkey(WindowHandle, std::int32_t id) {
    startUpCalls.push_back("registerHotkey");
    // When refused, registeredHotkey keeps its value; while that is 0, pressF4 does nothing.
    if (hotkeyTakenElsewhere) return false;
    registeredHotkey = id;
    return true;
}

bool FakePlatform::watchHand(bool on) {
    handWatched = on && !watchRefused;
    // Counts the request, so a start that was refused is counted too.
    ++(on ? handWatchStarts : handWatchStops);
    return handWatched;
}

bool FakePlatform::renewHandWatch() {
    ++watchRenewals;
    handWatched = !watchRefused;
    return handWatched;
}

void FakePlatform::fineTimer(bool on) {
    fineTimerOn = on;
    ++(on ? fineTimerRaises : fineTimerReleases);
}

Controls* FakePlatform::createControlWindow() {
    startUpCalls.push_back("createControlWindow");
    // Null makes startUp end in its fatal error, before any control has its initial value.
    if (failWindowCreation) return nullptr;
    // The initial state of the controls.
    texts[Control::secondsBox] = std::string(initialSecondsText);
    texts[Control::paceBox] = std::string(initialPaceText);
    slider = initialSliderPosition;
    checked = initialAutoStop;
    caption = std::string(text::initialCaption);
    // This object also serves as the Controls, so there is nothing separate for the caller to
    // release.
    return this;
}

void FakePlatform::runMessageLoop() {
    startUpCalls.push_back("runMessageLoop");
    // The whole session happens inside this callback; without one the loop ends at once.
    if (whileRunning) whileRunning();
    // The window closes: its timers die with it.
    timerRunningPeriod = 0;
    wakeAt = -1;
}

void FakePlatform::setTimer(std::int32_t period) {
    timerRunningPeriod = period;
    timerStartedAt = clockMs;
    nextTickAt_ = clockMs + period;
    // Counted for a stop (period 0) as well, since advance compares this number to learn whether a
    // tick touched the timer.
    ++timerSchedules;
}

void FakePlatform::type(const std::string& keys) {
    for (char key : keys) {
        const auto ch = static_cast<unsigned char>(key);
        // A key that is not accepted, a backspace in an empty box and a key beyond the limit
        // change nothing, so they raise no event.
        if (!acceptPaceChar(ch)) continue;
        std::string& t = texts[Control::paceBox];
        if (ch == '\b') {
            if (t.empty()) continue;
            t.pop_back();
        } else {
            if (t.size() >= paceTextLimit) continue;
            t += key;
        }
        onControlEvent(state_, Control::paceBox, ControlEvent::textChanged);
    }
}

void FakePlatform::paste(const std::string& gbk) {
    // The limit counts characters, and a GBK character of two bytes is one.
    auto charLength = [](const std::string& t, std::size_t i) {
        // A byte from 0x80 up takes the next one with it; at the very end of the text, with no
        // partner, it counts as one character alone.
        return static_cast<unsigned char>(t[i]) >= 0x80 && i + 1 < t.size() ? 2u : 1u;
    };
    std::string& t = texts[Control::paceBox];
    std::size_t chars = 0;
    for (std::size_t i = 0; i < t.size(); i += charLength(t, i)) ++chars;
    // Counting goes on from the characters already there, and what exceeds the limit is cut
    // between characters, not inside one. Unlike typed keys, pasted ones are not filtered.
    for (std::size_t i = 0; i < gbk.size() && chars < paceTextLimit; ++chars) {
        const std::size_t len = charLength(gbk, i);
        t.append(gbk, i, len);
        i += len;
    }
    // One event for the whole paste, where typing raises one per key.
    onControlEvent(state_, Control::paceBox, ControlEvent::textChanged);
}

void FakePlatform::clearPaceText() {
    texts[Control::paceBox].clear();
    onControlEvent(state_, Control::paceBox, ControlEvent::textChanged);
}

void FakePlatform::moveSlider(std::int32_t position) {
    slider = std::clamp(position, sliderMin, sliderMax);
    onControlEvent(state_, Control::paceSlider, ControlEvent::sliderMoved);
}

void FakePlatform::click(Control button) {
    // A disabled control swallows the click, so the pace controls locked during a run raise
    // nothing.
    if (disabled[button]) return;
    // Ticked before the event goes out, so that the handler already finds the new state.
    if (button == Control::autoStopBox) checked = !checked;  // the box ticks itself
    onControlEvent(state_, button, ControlEvent::clicked);
}

void FakePlatform::pressF4() {
    if (registeredHotkey != 0) onHotkeyEvent(state_, registeredHotkey);
}

void FakePlatform::advance(double ms) {
    // The end is fixed here: time that the handlers use up themselves counts towards it and does
    // not extend it.
    const double until = clockMs + ms;
    for (;;) {
        const bool tickDue = timerRunningPeriod > 0 && nextTickAt_ <= until;
        const bool wakeDue = wakeAt >= 0 && wakeAt <= until;
        if (!tickDue && !wakeDue) break;
        // Whichever is due first runs first, and at equal times the wake-up goes before the tick.
        if (wakeDue && (!tickDue || wakeAt <= nextTickAt_)) {
            // A handler may have moved the clock past the due time already; the clock must not run
            // backwards.
            clockMs = std::max(clockMs, wakeAt);
            // Cleared before the handler runs; afterwards it would wipe out a wake-up that the
            // handler has just scheduled.
            wakeAt = -1;  // one wake-up per schedule
            onWakeEvent(state_);
            continue;
        }
        clockMs = std::max(clockMs, nextTickAt_);
        const double due = nextTickAt_;
        const int schedules = timerSchedules;
        ++ticks;
        onTimerEvent(state_);
        // setTimer has set the next due time by then, and the line below would overwrite it.
        if (timerSchedules != schedules) continue;  // the tick stopped or restarted the timer
        // Ticks that fell due while the handler ran are merged into one, as window timers do.
        nextTickAt_ = std::max(due + timerRunningPeriod, clockMs);
    }
    // Ends at the requested time, or later if a handler overran it.
    clockMs = std::max(clockMs, until);
}
