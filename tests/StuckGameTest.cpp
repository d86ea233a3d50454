// A game with tiles left that no path joins may rearrange them, a little later: the tool
// looks again every half second for three seconds before it stops.
#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* stopped = "已经停止自动点击";
constexpr const char* started = "已经开始自动点击";

// A crosswise block that no path joins, inside the board or round it.
int stuck(int c, int r) { return c <= 2 && r <= 2 ? (c + r) % 2 + 1 : 0; }
// The same pictures on the same cells, rearranged.
int rearranged(int c, int r) { return c <= 2 && r <= 2 ? r : 0; }
// The same pictures on other cells.
int elsewhere(int c, int r) { return c >= 5 && c <= 6 && r >= 5 && r <= 6 ? r - 4 : 0; }

struct Stuck : Harness {
    FakeGame play;
    Stuck() : play(fake, stuck) {
        game = play.window;
        writeEditText(state, Control::paceBox, "50");
        f4();
    }
};

}  // namespace

TEST(StuckGame, ARearrangementWithinThreeSecondsIsTakenAndPlayed) {
    struct Case {
        const char* what;
        double at;
        std::function<int(int, int)> shows;
        bool played;
    };
    const Case cases[] = {
        {"rearranged 1 s later", 1000, rearranged, true},
        {"rearranged 2.9 s later", 2900, rearranged, true},
        {"rearranged 4 s later", 4000, rearranged, false},
        {"other cells 1 s later", 1000, elsewhere, false},
    };
    for (const Case& c : cases) {
        Stuck s;
        s.fake.advance(c.at);
        EXPECT_TRUE(s.fake.clicks.empty()) << c.what;
        EXPECT_EQ(s.fake.caption, c.at < 3000 ? started : stopped) << c.what;
        s.play.show(c.shows);
        s.fake.advance(6000);
        EXPECT_EQ(s.play.tilesLeft(), c.played ? 0 : 4) << c.what;
        EXPECT_EQ(s.fake.caption, stopped) << c.what;
    }
}

TEST(StuckGame, TheAutoStopComesThreeSecondsAfterTheReading) {
    Stuck s;  // read on the wake-up that ends f4()
    const int captures = s.fake.captures;
    s.fake.advance(2950);
    EXPECT_EQ(s.fake.caption, started);
    EXPECT_EQ(timerPeriod(s.state), 50);
    s.fake.advance(100);
    EXPECT_EQ(s.fake.caption, stopped);
    EXPECT_EQ(timerPeriod(s.state), 0);
    // It looked every half second meanwhile, no more often.
    EXPECT_GE(s.fake.captures, captures + 5);
    EXPECT_LE(s.fake.captures, captures + 7);
}

// A game that rearranges shows pictures in between, and the last of them may look like
// the tiles rearranged already. After a look that could not be taken, a reading is taken
// only once two looks in a row agree: what is still being drawn is never played.
TEST(StuckGame, AfterALookThatCouldNotBeTakenOnlyTwoLooksThatAgreeAreTaken) {
    Stuck s;  // F4's reading of the stuck block: looks half a second apart from then on
    // The rearranged board: each picture down one column.
    auto columns = [](int c, int r) { return c <= 2 && r <= 2 ? c : 0; };
    s.fake.advance(200);
    s.fake.windowOf(s.game).pixels = captureImage(800, 600, [](int c, int r) { return c <= 2 && r <= 2 ? 9 : 0; });
    s.fake.advance(500);  // at 700: the game holds its new board, and still draws it: a picture of another order
    s.play.show(columns);
    s.fake.windowOf(s.game).pixels = captureImage(800, 600, rearranged);
    s.fake.advance(500);  // at 1200: drawn
    s.play.draw();
    s.fake.advance(450);  // at 1650: the board drawn has shown the same for less than half a second
    EXPECT_TRUE(s.fake.clicks.empty());
    s.fake.advance(3000);
    EXPECT_EQ(s.play.tilesLeft(), 0);
    EXPECT_EQ(s.fake.clicks.size(), 4u);
}

// The person first: while they use the mouse the wake-ups do not look at the board at all,
// and once they leave it each reading looks at its 209 tile centres once.
TEST(StuckGame, WhileThePersonUsesTheMouseTheBoardIsNotLookedAt) {
    Stuck s;
    s.fake.advance(400);
    const int looks = s.fake.windowLooks, captures = s.fake.captures;
    for (int i = 0; i < 33; ++i) {  // 3.3 s at the mouse, away from the game
        s.fake.mouse(HandInput::Kind::motion, 1100, 900 - i);
        s.fake.advance(100);
    }
    EXPECT_EQ(s.fake.windowLooks, looks);
    EXPECT_EQ(s.fake.captures, captures);
    s.fake.advance(2000);
    const int readings = s.fake.captures - captures;
    EXPECT_GE(readings, 1);
    EXPECT_LE(s.fake.windowLooks - looks, 209 * readings);
}

// The three seconds of looks count only time in which the tool could look: a hand at the
// mouse for 3.3 s uses none of them, and the rearrangement still being drawn when the
// hand leaves is waited for.
TEST(StuckGame, TimeWithTheHandAtTheMouseIsNotLookingTime) {
    Stuck s;
    s.fake.advance(100);
    for (int i = 0; i < 33; ++i) {  // from 100 to 3400 ms
        s.fake.mouse(HandInput::Kind::motion, 1100, 900 - i);
        s.fake.advance(100);
        if (i == 29)  // at 3100: the game starts rearranging, in pictures of its own
            s.fake.windowOf(s.game).pixels = captureImage(800, 600, [](int c, int r) { return c <= 2 && r <= 2 ? 9 : 0; });
    }
    s.fake.advance(1600);  // at 5000: drawn
    s.play.show(rearranged);
    s.fake.advance(3000);
    EXPECT_EQ(s.play.tilesLeft(), 0);
}
