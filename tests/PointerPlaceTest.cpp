// Where the tool's click leaves the pointer in the watch's physical pixels, on scaled and
// unscaled desktops, and how far a pointer read may lie from it.
#include "screen/PointerPlace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The tool's DPI-unaware desktop and the same desktop in physical pixels.
struct Scaling {
    const char* what;
    Rect logical, physical;
};
const Scaling scalings[] = {
    {"no scaling, one monitor", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
    {"no scaling, a monitor left of the primary", {-1920, 0, 1280, 1080}, {-1920, 0, 1280, 1080}},
    {"125 %", {0, 0, 1280, 720}, {0, 0, 1600, 900}},
    {"150 %", {0, 0, 1280, 720}, {0, 0, 1920, 1080}},
    {"200 %", {0, 0, 960, 540}, {0, 0, 1920, 1080}},
    {"175 % with a monitor above the primary", {0, -617, 2194, 617}, {0, -1080, 3840, 1080}},
};

TEST(PointerPlace, WhereAClickLeavesThePointer) {
    struct Case {
        Rect logical, physical;
        ScreenPoint click, expected;
    };
    const Case cases[] = {
        // Unscaled: the point itself, a negative origin included.
        {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0}, {0, 0}},
        {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {1279, 1023}, {1279, 1023}},
        {{-1920, 0, 1280, 1080}, {-1920, 0, 1280, 1080}, {-1, 5}, {-1, 5}},
        // 150 %: 100 logical pixels are 150 physical ones; the click's absolute value
        // lands on the first physical pixel of the logical one, or the one before it when
        // the logical pixel starts in the middle of a physical one.
        {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, {100, 100}, {150, 150}},
        {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, {101, 0}, {151, 0}},
        {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, {1279, 719}, {1918, 1078}},
        // 125 %: pixels 0 to 7 land on 0, 1, 2, 3, 5, 6, 7, 8.
        {{0, 0, 1280, 720}, {0, 0, 1600, 900}, {3, 0}, {3, 0}},
        {{0, 0, 1280, 720}, {0, 0, 1600, 900}, {4, 0}, {5, 0}},
        {{0, 0, 1280, 720}, {0, 0, 1600, 900}, {7, 0}, {8, 0}},
        // 200 %: the middle of the desktop.
        {{0, 0, 960, 540}, {0, 0, 1920, 1080}, {480, 270}, {960, 540}},
        // A desktop whose origin moves with the scaling.
        {{-1280, 0, 1280, 1024}, {-1920, 0, 1280, 1024}, {0, 0}, {-320, 0}},
        {{-1280, 0, 1280, 1024}, {-1920, 0, 1280, 1024}, {-1, 0}, {-322, 0}},
    };
    for (const Case& c : cases) {
        const ScreenPoint at = pointerAfterClick(c.click, c.logical, c.physical);
        EXPECT_EQ(at.x, c.expected.x) << "(" << c.click.x << "," << c.click.y << ") over " << c.physical.right;
        EXPECT_EQ(at.y, c.expected.y) << "(" << c.click.x << "," << c.click.y << ") over " << c.physical.right;
    }
}

// Every logical pixel of a row and a column lands on a physical pixel that the logical one
// covers: [left + L * scale, left + (L + 1) * scale), whole pixels touched counted.
TEST(PointerPlace, EveryClickLandsOnAPixelItsLogicalPixelCovers) {
    // The physical pixels that logical pixel `offset` covers, in exact integers.
    auto covers = [](std::int64_t offset, std::int64_t logical, std::int64_t physical, std::int64_t landed) {
        const std::int64_t first = offset * physical / logical;                        // rounded down
        const std::int64_t last = ((offset + 1) * physical + logical - 1) / logical - 1;  // rounded up, less one
        return landed >= first && landed <= last;
    };
    for (const Scaling& s : scalings) {
        const std::int64_t lw = s.logical.right - s.logical.left, lh = s.logical.bottom - s.logical.top;
        const std::int64_t pw = s.physical.right - s.physical.left, ph = s.physical.bottom - s.physical.top;
        int wrong = 0;
        for (std::int32_t x = s.logical.left; x < s.logical.right; ++x) {
            const ScreenPoint at = pointerAfterClick({x, s.logical.top}, s.logical, s.physical);
            if (!covers(x - s.logical.left, lw, pw, at.x - s.physical.left) && ++wrong <= 3)
                ADD_FAILURE() << s.what << ": x " << x << " lands on " << at.x;
        }
        for (std::int32_t y = s.logical.top; y < s.logical.bottom; ++y) {
            const ScreenPoint at = pointerAfterClick({s.logical.left, y}, s.logical, s.physical);
            if (!covers(y - s.logical.top, lh, ph, at.y - s.physical.top) && ++wrong <= 6)
                ADD_FAILURE() << s.what << ": y " << y << " lands on " << at.y;
        }
        EXPECT_EQ(wrong, 0) << s.what;
    }
}

TEST(PointerPlace, OnePixelOfToleranceAndNoMore) {
    struct Case {
        ScreenPoint seen;
        bool same;
    } cases[] = {
        {{300, 200}, true},  {{301, 201}, true},  {{299, 199}, true},  {{301, 199}, true},
        {{302, 200}, false}, {{300, 198}, false}, {{298, 202}, false}, {{-300, 200}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samePointerPlace(c.seen, {300, 200}), c.same) << c.seen.x << "," << c.seen.y;
    // Far apart, at the ends of the coordinate range: no overflow.
    EXPECT_FALSE(samePointerPlace({INT32_MIN, 0}, {INT32_MAX, 0}));
}

}  // namespace
