#pragma once
// Screen pixels: a point and a rectangle, as the system and the game window use them.
#include <cstdint>

struct ScreenPoint {
    std::int32_t x, y;
    bool operator==(const ScreenPoint&) const = default;
};

// Right and bottom exclusive.
struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};
