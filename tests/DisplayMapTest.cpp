// Where the tool's clicks land on every layout of monitors, scaled ones included, judged
// against a model of Windows written here. What the model takes from where:
// - Microsoft's documentation: a DPI-unaware window is drawn scaled by the DPI of its
//   monitor, and works in logical pixels (96 to the inch);
//   LogicalToPhysicalPointForPerMonitorDPI converts a point of a window with that
//   window's transform, whatever the caller's awareness (TRUE on success); absolute input
//   with MOUSEEVENTF_VIRTUALDESK runs 0..65535 over the virtual desktop.
// - Field reports, where the documentation is silent: absolute input addresses the virtual
//   desktop in physical pixels (origin + value * size / 65536, rounded down); a DPI-unaware
//   program sees each monitor with its top-left corner where it is in physical pixels and
//   its size divided by its scale (gaps or overlaps between monitors at different scales);
//   a window belongs to the monitor that holds the most of it; the conversion refuses a
//   point outside the window (as Wine's does). How Windows rounds the conversion is not
//   written down: every layout is run with both rounding down and rounding to nearest.
#include "screen/DisplayMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GameFacts.h"

namespace {

struct Monitor {
    Rect physical;
    std::int32_t percent;
};

enum class Rounding { down, nearest };

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// ---- the model of Windows ----

struct Windows {
    std::vector<Monitor> monitors;
    Rounding rounding = Rounding::down;

    // The monitor as a DPI-unaware program sees it.
    static Rect logical(const Monitor& m) {
        return {m.physical.left, m.physical.top,
                m.physical.left + static_cast<std::int32_t>((m.physical.right - m.physical.left) * 100 / m.percent),
                m.physical.top + static_cast<std::int32_t>((m.physical.bottom - m.physical.top) * 100 / m.percent)};
    }
    std::vector<Rect> logicalMonitors() const {
        std::vector<Rect> all;
        for (const Monitor& m : monitors) all.push_back(logical(m));
        return all;
    }
    std::vector<Rect> physicalMonitors() const {
        std::vector<Rect> all;
        for (const Monitor& m : monitors) all.push_back(m.physical);
        return all;
    }
    Rect physicalDesktop() const {
        Rect d = monitors.front().physical;
        for (const Monitor& m : monitors)
            d = {std::min(d.left, m.physical.left), std::min(d.top, m.physical.top),
                 std::max(d.right, m.physical.right), std::max(d.bottom, m.physical.bottom)};
        return d;
    }
    // The monitor a window (logical rectangle) belongs to: the most of its area.
    const Monitor& monitorOf(const Rect& w) const {
        const Monitor* best = &monitors.front();
        std::int64_t bestArea = -1;
        for (const Monitor& m : monitors) {
            const Rect l = logical(m);
            const std::int64_t width = std::max(0, std::min(w.right, l.right) - std::max(w.left, l.left));
            const std::int64_t height = std::max(0, std::min(w.bottom, l.bottom) - std::max(w.top, l.top));
            if (width * height > bestArea) best = &m, bestArea = width * height;
        }
        return *best;
    }
    // LogicalToPhysicalPointForPerMonitorDPI.
    bool toPhysical(const Rect& window, ScreenPoint& p) const {
        if (p.x < window.left || p.x > window.right || p.y < window.top || p.y > window.bottom) return false;
        const Monitor& m = monitorOf(window);
        auto scale = [&](std::int32_t v, std::int32_t origin) {
            const std::int64_t times = std::int64_t{v - origin} * m.percent;
            return origin + static_cast<std::int32_t>(rounding == Rounding::down ? floorDiv(times, 100)
                                                                                  : floorDiv(times + 50, 100));
        };
        p = {scale(p.x, m.physical.left), scale(p.y, m.physical.top)};
        return true;
    }
    // The logical pixel of a window that physical pixel `p` shows.
    ScreenPoint shownOf(const Rect& window, ScreenPoint p) const {
        const Monitor& m = monitorOf(window);
        return {m.physical.left + static_cast<std::int32_t>(floorDiv(std::int64_t{p.x - m.physical.left} * 100, m.percent)),
                m.physical.top + static_cast<std::int32_t>(floorDiv(std::int64_t{p.y - m.physical.top} * 100, m.percent))};
    }
    // The physical pixel that absolute input reaches.
    ScreenPoint reached(AbsoluteInputPoint input) const {
        const Rect d = physicalDesktop();
        return {d.left + static_cast<std::int32_t>(std::int64_t{input.dx} * (d.right - d.left) / 65536),
                d.top + static_cast<std::int32_t>(std::int64_t{input.dy} * (d.bottom - d.top) / 65536)};
    }
    bool onAMonitor(ScreenPoint p) const {
        for (const Monitor& m : monitors)
            if (p.x >= m.physical.left && p.x < m.physical.right && p.y >= m.physical.top && p.y < m.physical.bottom)
                return true;
        return false;
    }
};

// The cell whose picture logical pixel `p` of the game at `game` lies in; 0 for none.
int cellOfPicture(const Rect& game, ScreenPoint p) {
    for (int r = 1; r <= facts::rows; ++r)
        for (int c = 1; c <= facts::columns; ++c) {
            const int dx = p.x - game.left - facts::pictureLeft(c), dy = p.y - game.top - facts::pictureTop(r);
            if (dx >= 0 && dx < facts::pictureWidth && dy >= 0 && dy < facts::pictureHeight) return (r - 1) * 19 + c;
        }
    return 0;
}

struct Layout {
    const char* what;
    std::vector<Monitor> monitors;
    ScreenPoint game;  // the game window's top-left corner, in its logical pixels
};

// 1920 x 1080 at 100, 125 and 150 %; 3840 x 2160 at 175 and 200 % (a game of 800 x 600
// logical pixels fits on each).
const Layout layouts[] = {
    {"one monitor at 100 %", {{{0, 0, 1920, 1080}, 100}}, {300, 200}},
    {"one monitor at 125 %", {{{0, 0, 1920, 1080}, 125}}, {300, 200}},
    {"one monitor at 150 %", {{{0, 0, 1920, 1080}, 150}}, {300, 60}},
    {"one monitor at 175 %", {{{0, 0, 3840, 2160}, 175}}, {900, 500}},
    {"one monitor at 200 %", {{{0, 0, 3840, 2160}, 200}}, {900, 400}},
    {"150 % primary, 100 % to its right; the game on the primary",
     {{{0, 0, 3840, 2160}, 150}, {{3840, 0, 5760, 1080}, 100}}, {1000, 300}},
    {"150 % primary, 100 % to its right; the game on the right one",
     {{{0, 0, 3840, 2160}, 150}, {{3840, 0, 5760, 1080}, 100}}, {4300, 200}},
    {"150 % primary, 100 % to its left; the game on the primary",
     {{{0, 0, 3840, 2160}, 150}, {{-1920, 0, 0, 1080}, 100}}, {1000, 300}},
    {"150 % primary, 100 % to its left; the game on the left one",
     {{{0, 0, 3840, 2160}, 150}, {{-1920, 0, 0, 1080}, 100}}, {-1500, 100}},
    {"100 % primary, 175 % to its left; the game on the left one",
     {{{0, 0, 1920, 1080}, 100}, {{-3840, 0, 0, 2160}, 175}}, {-3500, 300}},
    {"100 % primary, 200 % to its right; the game on the right one",
     {{{0, 0, 1920, 1080}, 100}, {{1920, -500, 5760, 1660}, 200}}, {2100, -400}},
    {"125 % primary, 100 % above it; the game on the primary",
     {{{0, 0, 2560, 1440}, 125}, {{0, -1080, 1920, 0}, 100}}, {500, 300}},
    {"125 % primary, 100 % above it; the game on the upper one",
     {{{0, 0, 2560, 1440}, 125}, {{0, -1080, 1920, 0}, 100}}, {500, -900}},
    {"100 % primary, 150 % below it; the game on the primary",
     {{{0, 0, 1920, 1080}, 100}, {{-300, 1080, 3540, 3240}, 150}}, {500, 300}},
    {"100 % primary, 150 % below it; the game on the lower one",
     {{{0, 0, 1920, 1080}, 100}, {{-300, 1080, 3540, 3240}, 150}}, {0, 1500}},
};

std::string where(const Layout& l, Rounding rounding, int c, int r) {
    return std::string(l.what) + (rounding == Rounding::down ? " (rounded down)" : " (rounded to nearest)") +
           ", cell (" + std::to_string(c) + "," + std::to_string(r) + ")";
}

}  // namespace

// Windows 10 1607 and later: the conversion and per-monitor awareness both there. Every
// cell's click reaches that cell's picture, at the very pixel the look and the pointer
// check are given.
TEST(DisplayMap, EveryCellIsClickedOnItsOwnPictureOnEveryLayout) {
    for (const Layout& l : layouts)
        for (const Rounding rounding : {Rounding::down, Rounding::nearest}) {
            const Windows windows{l.monitors, rounding};
            const Rect game{l.game.x, l.game.y, l.game.x + 800, l.game.y + 600};
            const DisplayMap map = displayMap(windows.logicalMonitors(), windows.physicalMonitors(), true);
            const ToPhysical convert = [&](ScreenPoint& p) { return windows.toPhysical(game, p); };
            for (int r = 1; r <= facts::rows; ++r)
                for (int c = 1; c <= facts::columns; ++c) {
                    const ScreenPoint point{game.left + facts::clickX(c), game.top + facts::clickY(r)};
                    ScreenPoint place{};
                    ASSERT_TRUE(clickPlace(map, point, convert, place)) << where(l, rounding, c, r);
                    const ScreenPoint reached = windows.reached(clickInput(map, place));
                    ASSERT_EQ(cellOfPicture(game, windows.shownOf(game, reached)), (r - 1) * 19 + c)
                        << where(l, rounding, c, r) << ": reached " << reached.x << "," << reached.y;
                    ASSERT_EQ(reached, place) << where(l, rounding, c, r) << ": the look tests another pixel";
                    ASSERT_EQ(pointerAfterClickAt(map, place), reached) << where(l, rounding, c, r);
                }
        }
}

// Where Windows lacks the conversion (7 and 8: one scale for every monitor, the whole
// desktop scaled alike) or the per-monitor awareness of a thread (8.1 to 10 1511), the
// tool's own space serves: the click lands on its cell all the same, and the look and the
// pointer check take the logical point, as Windows shows everything to the tool there.
TEST(DisplayMap, WithoutTheConversionOrTheAwarenessTheOwnSpaceServes) {
    struct Case {
        const char* what;
        std::int32_t percent;
        bool canConvert;
    };
    const Case cases[] = {{"Windows 7 at 100 %", 100, false},
                          {"Windows 7 at 150 %", 150, false},
                          {"Windows 8 at 125 %", 125, false},
                          {"Windows 8.1 at 200 %", 200, true}};
    for (const Case& k : cases) {
        // Two 1920 x 1080 monitors side by side, the left one at x < 0, one scale.
        const Rect physical[] = {{0, 0, 1920, 1080}, {-1920, 0, 0, 1080}};
        std::vector<Rect> own;
        for (const Rect& p : physical)
            own.push_back({p.left * 100 / k.percent, 0, p.right * 100 / k.percent, 1080 * 100 / k.percent});
        const DisplayMap map = displayMap(own, {}, k.canConvert);
        const Rect physicalDesktop{-1920, 0, 1920, 1080};
        for (const ScreenPoint gameAt : {ScreenPoint{100, 0}, ScreenPoint{own[1].left + 40, 0}}) {
            const Rect game{gameAt.x, gameAt.y, gameAt.x + 800, gameAt.y + 600};
            for (int r = 1; r <= facts::rows; ++r)
                for (int c = 1; c <= facts::columns; ++c) {
                    const ScreenPoint point{game.left + facts::clickX(c), game.top + facts::clickY(r)};
                    ScreenPoint place{};
                    // No conversion is asked for.
                    ASSERT_TRUE(clickPlace(map, point, nullptr, place)) << k.what;
                    ASSERT_EQ(place, point) << k.what;
                    const AbsoluteInputPoint input = clickInput(map, place);
                    const ScreenPoint reached{
                        physicalDesktop.left + static_cast<std::int32_t>(std::int64_t{input.dx} * 3840 / 65536),
                        static_cast<std::int32_t>(std::int64_t{input.dy} * 1080 / 65536)};
                    const ScreenPoint shown{static_cast<std::int32_t>(floorDiv(std::int64_t{reached.x} * 100, k.percent)),
                                            static_cast<std::int32_t>(floorDiv(std::int64_t{reached.y} * 100, k.percent))};
                    ASSERT_EQ(cellOfPicture(game, shown), (r - 1) * 19 + c) << k.what << " cell " << c << "," << r;
                    ASSERT_EQ(pointerAfterClickAt(map, place), point) << k.what;
                }
        }
    }
}

// A point that Windows cannot convert (outside the window), and one whose place lies on
// no monitor, are not clicked.
TEST(DisplayMap, APointThatCannotBePlacedIsNotClicked) {
    const Windows windows{{{{0, 0, 3840, 2160}, 150}, {{3840, 0, 5760, 1080}, 100}}};
    const DisplayMap map = displayMap(windows.logicalMonitors(), windows.physicalMonitors(), true);
    ScreenPoint place{-7, -7};
    EXPECT_FALSE(clickPlace(map, {100, 100}, [](ScreenPoint&) { return false; }, place));
    EXPECT_EQ(place, (ScreenPoint{-7, -7}));
    // Converted below the right-hand monitor, which is only 1080 pixels high.
    EXPECT_FALSE(clickPlace(map, {4000, 1500}, [](ScreenPoint&) { return true; }, place));
    // A missing conversion while the map says it is there.
    EXPECT_FALSE(clickPlace(map, {100, 100}, nullptr, place));
    EXPECT_TRUE(clickPlace(map, {100, 100}, [](ScreenPoint& p) { return p = {150, 150}, true; }, place));
    EXPECT_EQ(place, (ScreenPoint{150, 150}));
}

// A game that straddles a 150 % primary and a 100 % monitor to its right: Windows draws it
// whole at its own monitor's scale, so its right-hand columns show on the other monitor,
// where a window of another program lies above it, and its lower rows below that monitor's
// bottom, on no monitor at all. Whatever is sent reaches the game, on the cell meant; the
// rest is held back.
TEST(DisplayMap, AGameAcrossTwoMonitorsIsClickedNowhereElse) {
    for (const Rounding rounding : {Rounding::down, Rounding::nearest}) {
        const Windows windows{{{{0, 0, 3840, 2160}, 150}, {{3840, 0, 5760, 1080}, 100}}, rounding};
        // Logical 2300..3100 (the primary is 2560 wide there, the other starts at 3840):
        // physical 3450..4650 across, 450..1350 down.
        const Rect game{2300, 300, 3100, 900};
        const Rect other{4000, 0, 4200, 1080};  // physical = logical at 100 %, above the game
        const DisplayMap map = displayMap(windows.logicalMonitors(), windows.physicalMonitors(), true);
        const ToPhysical convert = [&](ScreenPoint& p) { return windows.toPhysical(game, p); };
        // What lies on top at a physical pixel: the other window, else the game, else nothing.
        auto topAt = [&](ScreenPoint p) {
            if (!windows.onAMonitor(p)) return 0;
            if (p.x >= other.left && p.x < other.right && p.y >= other.top && p.y < other.bottom) return 2;
            const ScreenPoint shown = windows.shownOf(game, p);
            if (shown.x >= game.left && shown.x < game.right && shown.y >= game.top && shown.y < game.bottom) return 1;
            return 0;
        };
        int sent = 0, heldBack = 0;
        for (int r = 1; r <= facts::rows; ++r)
            for (int c = 1; c <= facts::columns; ++c) {
                const ScreenPoint point{game.left + facts::clickX(c), game.top + facts::clickY(r)};
                ScreenPoint place{};
                // The look: a place, and the game there.
                if (!clickPlace(map, point, convert, place) || topAt(place) != 1) {
                    ++heldBack;
                    continue;
                }
                ++sent;
                const ScreenPoint reached = windows.reached(clickInput(map, place));
                ASSERT_EQ(topAt(reached), 1) << "cell " << c << "," << r;
                ASSERT_EQ(cellOfPicture(game, windows.shownOf(game, reached)), (r - 1) * 19 + c) << c << "," << r;
            }
        // Columns 1-8 on the primary; 9-19 on the right-hand monitor, rows 8-11 of them
        // below its bottom, and columns 12-16 under the other window.
        EXPECT_EQ(sent, 8 * 11 + 6 * 7);
        EXPECT_EQ(heldBack, 11 * 4 + 5 * 7);
    }
}
