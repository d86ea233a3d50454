// On a display that Windows scales per monitor, the clicks, the look before each pair and
// the pointer check all take the physical place of each point, as the in-memory platform
// works it out with its own arithmetic (a monitor keeps its top-left corner; a window
// shows scaled by its monitor). The numbers expected are worked out here by hand.
#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* started = "已经开始自动点击";
constexpr const char* stopped = "已经停止自动点击";
constexpr const char* covered = "游戏窗口被遮挡，暂停点击";

// One pair: kind 1 at (1, 1) and (2, 1).
int onePair(int c, int r) { return r == 1 && c <= 2 ? 1 : 0; }
// Three pairs in row 1: kinds 1, 1, 2, 2, 3, 3.
int threePairs(int c, int r) { return r == 1 && c <= 6 ? (c + 1) / 2 : 0; }

}  // namespace

// One 1280 x 1024 monitor at 150 %, the game at (100, 50): cell (1, 1), logical
// (129, 247), shows at physical (193, 370); cell (2, 1), logical (160, 247), at (240, 370).
TEST(ScaledDisplay, TheLookAndTheClicksTakeThePhysicalPlace) {
    struct Case {
        const char* what;
        Rect other;  // another program's window, logical pixels, above the game
        bool clicked;
    };
    const Case cases[] = {
        {"nothing over the game", {0, 0, 0, 0}, true},
        {"a window over where the first point shows", {127, 245, 131, 249}, false},
        // Physical 180..210 x 360..390: over (193, 370).
        {"a larger window over the first point", {120, 240, 140, 260}, false},
        // Physical 285..300 x 547..562: over nothing clicked, though its logical numbers
        // take in (193, 370).
        {"a window at the place's numbers taken as logical", {190, 365, 200, 375}, true},
        // Physical 234..246 x 364..376: over (240, 370) only.
        {"a window over where the second point shows", {156, 243, 164, 251}, false},
    };
    for (const Case& c : cases) {
        Harness h;
        h.fake.scales = {150};
        h.openGame(onePair, 100, 50);
        writeEditText(h.state, Control::paceBox, "50");
        h.f4();
        ASSERT_EQ(h.fake.caption, started) << c.what;
        if (c.other.right > c.other.left) h.fake.addWindow("other", c.other);
        h.fake.advance(50);
        if (c.clicked) {
            ASSERT_EQ(h.fake.clicks.size(), 2u) << c.what;
            EXPECT_EQ(h.fake.clicks[0].x, 193) << c.what;
            EXPECT_EQ(h.fake.clicks[0].y, 370) << c.what;
            EXPECT_EQ(h.fake.clicks[1].x, 240) << c.what;
            EXPECT_EQ(h.fake.clicks[1].y, 370) << c.what;
            EXPECT_EQ(h.fake.caption, started) << c.what;
        } else {
            EXPECT_TRUE(h.fake.clicks.empty()) << c.what;
            EXPECT_EQ(h.fake.caption, covered) << c.what;
        }
    }
}

// A 100 % primary of 1920 x 1080 and, to its right, a 1920 x 1080 monitor at 150 % (1280
// x 720 logical pixels from x = 1920). The game at logical (2000, 60) is played to the end
// through its own clicks, with the pointer checked before every pair and every reading:
// the tool's own clicks never count as the person's.
TEST(ScaledDisplay, AGameOnAMonitorAtAnotherScaleIsPlayedToTheEnd) {
    Harness h;
    h.fake.monitors = {{0, 0, 1920, 1080}, {1920, 0, 3200, 720}};
    h.fake.scales = {100, 150};
    FakeGame game(h.fake, threePairs, 2000, 60);
    writeEditText(h.state, Control::paceBox, "50");
    h.f4();
    ASSERT_EQ(h.fake.caption, started);
    for (int i = 0; i < 200 && timerPeriod(h.state) != 0; ++i) {
        h.fake.advance(50);
        ASSERT_TRUE(h.fake.caption == started || h.fake.caption == stopped) << h.fake.caption;
    }
    EXPECT_EQ(game.tilesLeft(), 0);
    EXPECT_EQ(game.removals, 3);
    EXPECT_EQ(h.fake.caption, stopped);
    ASSERT_EQ(h.fake.clicks.size(), 6u);
    // Cell (1, 1), logical (2029, 257): 1920 + 109 * 1.5 and 257 * 1.5, rounded down.
    EXPECT_EQ(h.fake.clicks[0].x, 2083);
    EXPECT_EQ(h.fake.clicks[0].y, 385);
    // Cell (6, 1), logical (2184, 257): 1920 + 264 * 1.5.
    EXPECT_EQ(h.fake.clicks[5].x, 2316);
    EXPECT_EQ(h.fake.pointer.x, 2316);  // where the last click left it
    EXPECT_EQ(h.fake.watchRenewals, 0);
}
