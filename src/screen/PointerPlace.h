#pragma once
// Where the pointer is, compared with where the tool last knew it. The tool's click points
// live in its own DPI-unaware space (the game's rectangle, virtualised by Windows on a
// scaled display); the mouse watch reports the pointer in physical pixels, and the pointer
// is read in that same space. A click is sent as an absolute motion over the whole virtual
// desktop, so where it leaves the pointer in physical pixels follows from the two
// rectangles of the desktop alone.
#include <cstdint>

#include "screen/ScreenGeometry.h"

// Where the tool's click at `click` (a point of `clickDesktop`, its own space) leaves the
// pointer on `pointerDesktop`, the same desktop as the pointer is read: the absolute value
// of the click (AbsoluteInput) scaled over that desktop, rounded down as Windows does. With
// both rectangles equal (no scaling, or no way to read the physical one) the point itself,
// for every point on the desktop.
ScreenPoint pointerAfterClick(ScreenPoint click, const Rect& clickDesktop, const Rect& pointerDesktop);

// How far the pointer read may lie from the place computed: one pixel either way, as
// Windows' own rounding of the absolute value is not written down (the documentation gives
// the scale, not the rounding); nothing more, so that a person's move of two pixels shows.
inline constexpr std::int32_t pointerTolerancePx = 1;

// Whether the pointer read at `seen` is at `known`, within pointerTolerancePx on each axis.
bool samePointerPlace(ScreenPoint seen, ScreenPoint known);
