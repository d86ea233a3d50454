#pragma once
// Where a screen point lies in the coordinates of an injected absolute mouse motion.
// With MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, dx and dy run from 0 to 65535 across
// the virtual desktop: the rectangle round every monitor, whose left or top is negative when
// a monitor lies left of or above the primary one. Windows scales them back to the pixel
// left + dx * width / 65536 and top + dy * height / 65536, rounded down.
#include <cstdint>

#include "screen/ScreenGeometry.h"

struct AbsoluteInputPoint {
    std::int32_t dx = 0, dy = 0;
    bool operator==(const AbsoluteInputPoint&) const = default;
};

// The dx and dy for screen point (x, y) on a virtual desktop with this rectangle (right and
// bottom exclusive). What holds: for every pixel of a desktop up to 65536 pixels across and
// down, Windows' scaling gives back exactly that pixel (each value is the smallest one that
// scales back to it). A point off the desktop gets the value of the nearest edge pixel,
// where Windows keeps the pointer anyway. An empty desktop gives (0, 0).
AbsoluteInputPoint absoluteInputPoint(std::int32_t x, std::int32_t y, const Rect& desktop);
