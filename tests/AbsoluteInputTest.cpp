// The absolute coordinates of an injected click, judged by where Windows puts them back.
#include "screen/AbsoluteInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

void PrintTo(const AbsoluteInputPoint& p, std::ostream* out) { *out << "(" << p.dx << "," << p.dy << ")"; }

namespace {

// Windows' side, from the MOUSEINPUT documentation: with MOUSEEVENTF_ABSOLUTE and
// MOUSEEVENTF_VIRTUALDESK, 0 is the desktop's first pixel and 65535 its last; in between the
// pixel is origin + value * size / 65536 rounded down (Wine's SendInput computes exactly
// this, and it gives the documented ends: 65535 * size / 65536 rounded down is size - 1).
std::int32_t windowsPixel(std::int32_t value, std::int32_t origin, std::int32_t size) {
    const std::int64_t scaled = std::int64_t{value} * size;
    return origin + static_cast<std::int32_t>(scaled / 65536);  // value >= 0: rounds down
}

// Desktops as GetSystemMetrics describes them: SM_X/YVIRTUALSCREEN and the size.
struct Desktop {
    const char* what;
    Rect rect;
};
const Desktop desktops[] = {
    {"one 1280 x 1024 monitor", {0, 0, 1280, 1024}},
    {"a 1920 x 1080 monitor left of the primary", {-1920, 0, 1280, 1080}},
    {"a 1920 x 1080 monitor above the primary", {0, -1080, 1920, 1080}},
    {"monitors left of and above the primary, odd sizes", {-1366, -768, 1920, 1080}},
    {"three 2560 x 1440 monitors in a row, the primary in the middle", {-2560, 0, 5120, 1440}},
};

TEST(AbsoluteInput, CornersAndThePrimarysOrigin) {
    struct Case {
        Rect desktop;
        std::int32_t x, y;
        AbsoluteInputPoint expected;
    };
    const Case cases[] = {
        // One monitor: the origin at 0.
        {{0, 0, 1280, 1024}, 0, 0, {0, 0}},
        {{0, 0, 1280, 1024}, 1279, 0, {65485, 0}},
        {{0, 0, 1280, 1024}, 0, 1023, {0, 65472}},
        {{0, 0, 1280, 1024}, 1279, 1023, {65485, 65472}},
        {{0, 0, 1280, 1024}, 640, 512, {32768, 32768}},
        // A monitor left of the primary: the desktop starts at x = -1920.
        {{-1920, 0, 1280, 1080}, -1920, 0, {0, 0}},
        {{-1920, 0, 1280, 1080}, 1279, 0, {65516, 0}},
        {{-1920, 0, 1280, 1080}, -1920, 1079, {0, 65476}},
        {{-1920, 0, 1280, 1080}, 1279, 1079, {65516, 65476}},
        {{-1920, 0, 1280, 1080}, 0, 0, {39322, 0}},
        // A monitor above the primary: the desktop starts at y = -1080.
        {{0, -1080, 1920, 1080}, 0, -1080, {0, 0}},
        {{0, -1080, 1920, 1080}, 1919, -1080, {65502, 0}},
        {{0, -1080, 1920, 1080}, 0, 1079, {0, 65506}},
        {{0, -1080, 1920, 1080}, 1919, 1079, {65502, 65506}},
        {{0, -1080, 1920, 1080}, 0, 0, {0, 32768}},
        // Both.
        {{-1366, -768, 1920, 1080}, -1366, -768, {0, 0}},
        {{-1366, -768, 1920, 1080}, 1919, 1079, {65517, 65501}},
        {{-1366, -768, 1920, 1080}, 0, 0, {27244, 27236}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(absoluteInputPoint(c.x, c.y, c.desktop), c.expected)
            << "(" << c.x << "," << c.y << ") on " << c.desktop.left << "," << c.desktop.top << " to "
            << c.desktop.right << "," << c.desktop.bottom;
    }
}

// The round trip, for every pixel of a row and of a column, on every desktop.
TEST(AbsoluteInput, WindowsScalesEveryPixelBackToItself) {
    for (const Desktop& d : desktops) {
        const std::int32_t width = d.rect.right - d.rect.left, height = d.rect.bottom - d.rect.top;
        int wrong = 0;
        for (const std::int32_t y : {d.rect.top, 0, d.rect.bottom - 1}) {
            for (std::int32_t x = d.rect.left; x < d.rect.right; ++x) {
                const AbsoluteInputPoint p = absoluteInputPoint(x, y, d.rect);
                if (windowsPixel(p.dx, d.rect.left, width) != x || windowsPixel(p.dy, d.rect.top, height) != y)
                    if (++wrong <= 3) ADD_FAILURE() << d.what << ": (" << x << "," << y << ") comes back elsewhere";
            }
        }
        for (const std::int32_t x : {d.rect.left, 0, d.rect.right - 1}) {
            for (std::int32_t y = d.rect.top; y < d.rect.bottom; ++y) {
                const AbsoluteInputPoint p = absoluteInputPoint(x, y, d.rect);
                if (windowsPixel(p.dx, d.rect.left, width) != x || windowsPixel(p.dy, d.rect.top, height) != y)
                    if (++wrong <= 6) ADD_FAILURE() << d.what << ": (" << x << "," << y << ") comes back elsewhere";
            }
        }
        EXPECT_EQ(wrong, 0) << d.what;
    }
}

TEST(AbsoluteInput, StaysWithinTheRangeOffTheDesktop) {
    // Off the desktop (a point left of a monitor that lies left of the primary, or below
    // everything): the nearest edge pixel's value, never one outside 0..65535.
    const Rect desktop{-1920, -1080, 1920, 1080};
    struct Case {
        std::int32_t x, y;
        AbsoluteInputPoint expected;
    } cases[] = {
        {-1921, -1081, {0, 0}},
        {-5000, 0, {0, 32768}},
        {1920, 1080, {65519, 65506}},  // one past the last pixel: the last pixel's value
        {100000, -100000, {65519, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(absoluteInputPoint(c.x, c.y, desktop), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(absoluteInputPoint(10, 10, Rect{0, 0, 0, 0}), (AbsoluteInputPoint{0, 0})) << "an empty desktop";
}

}  // namespace
