// F4 reads a game that has settled: a join the person has just made may still be drawn
// (its path, its tiles fading), and what is still changing is no board to play.
#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

// A pair far apart on row 3 with empty cells between, and a pair on row 8.
int board(int c, int r) {
    if (r == 3 && (c == 2 || c == 12)) return 1;
    if (r == 8 && (c == 4 || c == 5)) return 2;
    return 0;
}

struct Starting : Harness {
    FakeGame play;
    Starting() : play(fake, board) {
        game = play.window;
        writeEditText(state, Control::paceBox, "9999");  // no tick while the start is looked at
    }
    bool started() const { return timerPeriod(state) != 0; }
    bool reading() const { return state.between.phase == Phase::starting; }
    // Time passes in steps of 10 ms, the game's own changes falling due on the way; true
    // once the start has read the game, with `readAt` the time it did.
    bool passUntilRead(double ms, double& readAt) {
        for (const double until = fake.clockMs + ms; fake.clockMs < until;) {
            play.update();
            fake.advance(10);
            if (!reading()) {
                readAt = fake.clockMs;
                return true;
            }
        }
        return false;
    }
    int modelTiles() const {
        int n = 0;
        for (int i = 1; i <= Board::cellCount; ++i) n += state.reading.board.cellAt(i).kind != 0;
        return n;
    }
};

}  // namespace

TEST(Start, AStillGameIsReadAboutThreeHundredMillisecondsAfterF4) {
    Starting s;
    s.fake.pressF4();
    EXPECT_TRUE(s.started());
    EXPECT_TRUE(s.reading());
    EXPECT_EQ(s.modelTiles(), 0);  // nothing read yet
    double readAt = 0;
    ASSERT_TRUE(s.passUntilRead(2000, readAt));
    EXPECT_GE(readAt, 300);
    EXPECT_LE(readAt, 400);
    EXPECT_EQ(s.modelTiles(), 4);
    EXPECT_EQ(s.fake.captures, 2);  // F4's own, and the one 300 ms later that agrees
    EXPECT_TRUE(s.fake.clicks.empty());  // the first pair comes at a tick of the pace
}

// The person joins the pair on row 3 and presses F4 at once. Its path crosses nine empty
// cells and both tiles, and stays drawn for 800 ms (or the tiles fade for 600 ms); then the
// tiles go. The start waits for that, and reads a board without them.
TEST(Start, AJoinStillDrawnIsWaitedFor) {
    struct Case {
        const char* what;
        int pathMs, fadeMs;
        double drawnUntil;
    };
    const Case cases[] = {{"a path for 800 ms", 800, 0, 800}, {"a fade of 600 ms", 0, 600, 600},
                          {"both", 800, 600, 1400}};
    for (const Case& c : cases) {
        Starting s;
        s.play.pathMs = c.pathMs;
        s.play.fadeMs = c.fadeMs;
        ASSERT_TRUE(s.play.personJoins()) << c.what;
        s.fake.pressF4();
        double readAt = 0;
        ASSERT_TRUE(s.passUntilRead(3000, readAt)) << c.what;
        EXPECT_GE(readAt, c.drawnUntil + 300) << c.what;
        EXPECT_LE(readAt, c.drawnUntil + 300 + 150) << c.what;
        EXPECT_EQ(s.modelTiles(), 2) << c.what;  // the pair on row 8 only
        EXPECT_EQ(s.state.reading.board.cellAt(cellNumber(4, 8)).kind, s.state.reading.board.cellAt(cellNumber(5, 8)).kind)
            << c.what;
        for (int step = 0; step < 120; ++step) {  // 12 s: the pair at the next tick, and the stop
            s.play.update();
            s.fake.advance(100);
        }
        EXPECT_EQ(s.play.tilesLeft(), 0) << c.what;
        EXPECT_EQ(s.play.clicksOnEmptyCells(0), 0) << c.what;
    }
}

// A cell that never stops changing (an animation on the board): after 2 s of looks the
// cells that stayed the same are read, and the changing one is left out.
TEST(Start, AfterTwoSecondsTheCellsThatStayedTheSameAreRead) {
    Starting s;
    s.fake.pressF4();
    const int left = facts::pictureLeft(10), top = facts::pictureTop(6);
    double readAt = -1;
    for (int step = 0; step < 400 && s.reading(); ++step) {
        // A picture of its own on cell (10, 6), another every 50 ms.
        Bitmap& pixels = s.fake.windowOf(s.game).pixels;
        for (int j = 0; j < facts::pictureHeight; ++j)
            for (int i = 0; i < facts::pictureWidth; ++i) pixels.setPixel(left + i, top + j, tilePixel(500 + step, i, j));
        s.fake.advance(50);
        if (!s.reading()) readAt = s.fake.clockMs;
    }
    EXPECT_GE(readAt, 2000);
    EXPECT_LE(readAt, 2200);
    EXPECT_TRUE(s.started());
    EXPECT_EQ(s.state.reading.board.cellAt(cellNumber(10, 6)).kind, 0);
    EXPECT_EQ(s.modelTiles(), 4);
}

TEST(Start, F4WhileTheStartWaitsStopsWithNothingClicked) {
    Starting s;
    s.play.pathMs = 800;
    ASSERT_TRUE(s.play.personJoins());
    s.fake.pressF4();
    s.fake.advance(200);
    s.play.update();
    ASSERT_TRUE(s.reading());
    s.fake.pressF4();
    EXPECT_FALSE(s.started());
    EXPECT_EQ(s.fake.caption, text::stoppedCaption);
    EXPECT_LT(s.fake.wakeAt, 0);
    EXPECT_EQ(s.state.between.phase, Phase::playing);  // a stopped run has nothing in flight
    s.fake.advance(5000);
    EXPECT_TRUE(s.fake.clicks.empty());
}

// The tool's last pair tells the game's selection only in the window it was clicked in: a
// game closed and opened again that shows another picture on that cell (its lobby, its own
// drawing) has no selection of the tool's.
TEST(Start, TheLastPairTellsNoSelectionInAGameOpenedAgain) {
    for (const bool reopened : {false, true}) {
        Starting s;
        writeEditText(s.state, Control::paceBox, "1000");
        s.play.dropped = {1, 2};  // the first pair's clicks are lost: both tiles stay
        s.fake.pressF4();
        s.fake.advance(1100);  // read, and the first pair clicked
        ASSERT_EQ(s.play.seen.size(), 2u);
        s.fake.pressF4();  // stops, and reads both tiles again
        if (reopened) s.play.closeAndReopen(board, 0);
        // Cell (2, 3), the first of the pair, shows a picture of its own.
        Bitmap& pixels = s.fake.windowOf(s.play.window).pixels;
        for (int j = 0; j < facts::pictureHeight; ++j)
            for (int i = 0; i < facts::pictureWidth; ++i)
                pixels.setPixel(facts::pictureLeft(2) + i, facts::pictureTop(3) + j, tilePixel(600, i, j));
        s.fake.pressF4();
        s.fake.advance(400);
        ASSERT_FALSE(s.reading());
        EXPECT_EQ(s.state.between.selected, reopened ? 0 : cellNumber(2, 3)) << (reopened ? "reopened" : "same window");
    }
}
