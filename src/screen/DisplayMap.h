#pragma once
// Where the tool's clicks go on a display scaled per monitor. The game and the tool are
// DPI-unaware: both see the game in logical pixels (96 to the inch), whatever the scale of
// its monitor, and the capture gets the game's own pixels. Absolute input addresses the
// virtual desktop in physical pixels, and with monitors at different scales no single
// linear map takes the logical desktop onto the physical one. So where Windows converts a
// point of the game window into physical pixels itself (per window, Windows 8.1 and later)
// and the monitors can be read in physical pixels (the thread switched to per-monitor
// awareness, Windows 10 1607 and later), each click point is converted, checked against
// the monitors and normalised over the physical desktop; the look at what a click would
// reach and the pointer check take that same physical point. Elsewhere (Windows 7 and 8
// scale every monitor alike) the tool's own space serves throughout, and the scale cancels.
#include <functional>
#include <vector>

#include "screen/AbsoluteInput.h"
#include "screen/ScreenGeometry.h"

struct DisplayMap {
    bool physical = false;       // click points converted into physical pixels
    std::vector<Rect> monitors;  // in the space of the click places
    Rect desktop;                // the virtual desktop round them
    Rect pointerDesktop;         // the same desktop in the space the pointer is read in
};

// The map from the monitors as the tool sees them and as read in physical pixels (empty
// where the thread cannot be switched to per-monitor awareness), and whether Windows has
// the per-window conversion.
DisplayMap displayMap(const std::vector<Rect>& ownMonitors, const std::vector<Rect>& physicalMonitors,
                      bool canConvert);

// Windows' conversion of a point of the game window into physical pixels, in place; false
// when it failed.
using ToPhysical = std::function<bool(ScreenPoint&)>;

// Where a click at `point` (the game's logical pixels) goes, in the space of the places.
// False, and nothing is to be clicked there, when the conversion failed or the place lies
// on no monitor (Windows would move the click onto the nearest one).
bool clickPlace(const DisplayMap& map, ScreenPoint point, const ToPhysical& toPhysical, ScreenPoint& place);

// The absolute input that reaches `place`.
AbsoluteInputPoint clickInput(const DisplayMap& map, ScreenPoint place);

// Where the click at `place` leaves the pointer, in the space the pointer is read in: the
// place itself when the places are physical.
ScreenPoint pointerAfterClickAt(const DisplayMap& map, ScreenPoint place);
