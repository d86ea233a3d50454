#pragma once
// The person at the mouse comes first. While auto-clicking runs the platform reports
// every mouse event of the desktop (a low-level hook on Windows); here it is decided
// which of them are the person's, and whether the person's mouse is still.
#include <array>
#include <cstdint>

#include "screen/ScreenGeometry.h"

class Platform;

struct HandInput {
    enum class Kind { motion, buttonDown, buttonUp, wheel };
    Kind kind = Kind::motion;
    std::int32_t x = 0, y = 0;  // screen point
    // The tool's own click (it carries the tool's marker). Input that another program
    // injected (remote control, an on-screen keyboard, a pen driver) is the person's.
    bool own = false;
    std::int64_t timeMs = 0;    // Platform::nowMs when it happened
};

// Clicking waits until the person's mouse has been still this long, with no button held.
inline constexpr std::int64_t handStillMs = 1000;
// Under Wine the X server echoes the tool's own pointer moves back as input that no
// program injected, at the point moved to. Motion to one of the tool's recent click
// points within this time is taken for such an echo.
inline constexpr std::int64_t ownEchoMs = 2000;

struct HandWatch {
    struct Point {
        std::int32_t x, y;
        std::int64_t timeMs;
    };
    bool moved = false;          // the person has used the mouse since the start
    std::int64_t lastMs = 0;     // ... last at this time
    bool buttonHeld = false;     // a button the person pressed is still down
    std::array<Point, 4> ownClicks{};  // the tool's last click points, newest first
    int ownClickCount = 0;
    // The pointer's second witness (PointerCheck.h), in the space the watch reports in:
    // where the watch last reported it (where it was at the start until the first report),
    // and where the last check found it. Where the tool's own clicks left it is ownClicks.
    ScreenPoint pointerReported{};
    ScreenPoint pointerChecked{};
    bool pointerCheckedSet = false;
    bool watching = false;  // the watch runs: its hook could be installed
};

// A mouse event of the desktop, as the platform saw it.
void onHandInput(HandWatch& hand, const HandInput& input);
// The tool clicked here (where the click left the pointer, in the watch's space): the echo
// of this point is the tool's own.
void noteOwnClick(HandWatch& hand, std::int32_t x, std::int32_t y, std::int64_t timeMs);
// Whether the person is using the mouse now: a button held, or input within handStillMs.
// A button that seems held is checked with the platform first: its release may have
// passed unseen, and is taken as happening now.
bool handAtMouse(HandWatch& hand, Platform& platform, std::int64_t nowMs);
