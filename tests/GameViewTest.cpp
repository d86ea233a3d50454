// Clicks reach the game and nothing else: before each pair the tool looks where the game
// window is now, and what a click at each of the two points would reach.
#include "control/GameView.h"

#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* started = "已经开始自动点击";
constexpr const char* stopped = "已经停止自动点击";
constexpr const char* notFound = "未找到游戏窗口";
constexpr const char* invisible = "游戏窗口不可见，暂停点击";
constexpr const char* covered = "游戏窗口被遮挡，暂停点击";
constexpr const char* hidden = "游戏窗口不可见";

// One pair on the game board: kind 1 at (1, 1) and (2, 1). With the game window's outer
// corner at (100, 50) they are clicked at (129, 247) and (160, 247).
int onePair(int c, int r) { return r == 1 && c <= 2 ? 1 : 0; }

// What the tests look at once started.
struct Started : Harness {
    bool pairStays() { return state.reading.board.cellAt(1).kind == 1 && state.reading.board.cellAt(2).kind == 1; }
    bool locked(bool value) {
        return fake.disabled[Control::fastestButton] == value && fake.disabled[Control::secondsBox] == value &&
               fake.disabled[Control::paceBox] == value && fake.disabled[Control::paceSlider] == value;
    }
};

struct Playing : Started {
    // Started by F4 at a pace of 50 ms, with the game at (100, 50), 800 x 600.
    Playing() {
        openGame(onePair, 100, 50);
        writeEditText(state, Control::paceBox, "50");
        f4();
    }
};

// The same start on a game that takes the pair: the reading 300 ms after it finds the
// board cleared, and the auto stop comes.
struct PlayingAGame : Started {
    FakeGame play;
    PlayingAGame() : play(fake, onePair) {
        game = play.window;
        writeEditText(state, Control::paceBox, "50");
        f4();
    }
};

}  // namespace

// What lies at the click points decides, one case at a time.
TEST(GameView, ClicksOnlyWhereTheyReachTheGame) {
    struct Case {
        const char* what;
        std::function<void(Playing&)> arrange;
        const char* pausedWith;  // nullptr: clicked
    };
    const Case cases[] = {
        {"nothing over the game", [](Playing&) {}, nullptr},
        {"a window over the first point",
         [](Playing& p) { p.fake.addWindow("chat", {120, 240, 140, 260}); }, covered},
        {"a window over the second point only",
         [](Playing& p) { p.fake.addWindow("chat", {150, 240, 170, 260}); }, covered},
        {"a window beside both points",
         [](Playing& p) { p.fake.addWindow("chat", {170, 240, 400, 260}); }, nullptr},
        {"a child window of the game",
         [](Playing& p) { p.fake.windowOf(p.fake.addWindow("", {110, 230, 300, 300})).parent = p.game; }, nullptr},
        {"a child of a child of the game",
         [](Playing& p) {
             const WindowHandle panel = p.fake.addWindow("", {100, 200, 900, 650});
             p.fake.windowOf(panel).parent = p.game;
             p.fake.windowOf(p.fake.addWindow("", {110, 230, 300, 300})).parent = panel;
         },
         nullptr},
        {"a popup owned by the game",
         [](Playing& p) { p.fake.windowOf(p.fake.addWindow("tip", {110, 230, 300, 300})).owner = p.game; }, nullptr},
        {"a popup owned by a popup of the game",
         [](Playing& p) {
             const WindowHandle dialog = p.fake.addWindow("dialog", {400, 400, 600, 500});
             p.fake.windowOf(dialog).owner = p.game;
             p.fake.windowOf(p.fake.addWindow("tip", {110, 230, 300, 300})).owner = dialog;
         },
         nullptr},
        {"a popup owned by another program's window",
         [](Playing& p) {
             const WindowHandle other = p.fake.addWindow("other", {1000, 700, 1200, 900});
             p.fake.windowOf(p.fake.addWindow("tip", {110, 230, 300, 300})).owner = other;
         },
         covered},
        {"a child of another window, over the game",
         [](Playing& p) {
             const WindowHandle other = p.fake.addWindow("other", {100, 200, 500, 400});
             p.fake.windowOf(p.fake.addWindow("", {110, 230, 300, 300})).parent = other;
         },
         covered},
        {"the tool's own window over a point",
         [](Playing& p) { p.fake.ownRect = {150, 200, 150 + 285, 200 + 162}; }, covered},
        {"the game minimised", [](Playing& p) { p.fake.windowOf(p.game).minimised = true; }, invisible},
        {"the game hidden", [](Playing& p) { p.fake.windowOf(p.game).hidden = true; }, invisible},
        {"the game's own modal dialog, away from both points: the game is disabled",
         [](Playing& p) {
             p.fake.windowOf(p.fake.addWindow("dialog", {400, 400, 600, 500})).owner = p.game;
             p.fake.windowOf(p.game).disabled = true;
         },
         covered},
        {"the game's own modal dialog over the first point",
         [](Playing& p) {
             p.fake.windowOf(p.fake.addWindow("dialog", {110, 230, 300, 300})).owner = p.game;
             p.fake.windowOf(p.game).disabled = true;
         },
         covered},
        {"the game partly off the desktop: the first point on no monitor",
         [](Playing& p) { p.fake.monitors = {{130, 0, 1280, 1024}}; }, covered},
        {"a second monitor left of the first holds the first point",
         [](Playing& p) { p.fake.monitors = {{130, 0, 1280, 1024}, {-1024, 0, 130, 768}}; }, nullptr},
        {"the game too small to hold the second point: the desktop is there",
         [](Playing& p) { p.fake.windowOf(p.game).rect = {100, 50, 150, 650}; }, covered},
        {"a window over the game, closed again",
         [](Playing& p) { p.fake.closeWindow(p.fake.addWindow("chat", {120, 240, 140, 260})); }, nullptr},
    };
    for (const Case& c : cases) {
        Playing p;
        ASSERT_EQ(p.fake.caption, started) << c.what;
        c.arrange(p);
        p.fake.advance(50);  // one tick
        if (!c.pausedWith) {
            ASSERT_EQ(p.fake.clicks.size(), 2u) << c.what;
            EXPECT_EQ(p.fake.clicks[0].x, 129) << c.what;
            EXPECT_EQ(p.fake.clicks[0].y, 247) << c.what;
            EXPECT_EQ(p.fake.clicks[1].x, 160) << c.what;
            EXPECT_EQ(p.fake.caption, started) << c.what;
            EXPECT_FALSE(p.pairStays()) << c.what;
        } else {
            EXPECT_TRUE(p.fake.clicks.empty()) << c.what;
            EXPECT_TRUE(p.pairStays()) << c.what;
            EXPECT_EQ(p.fake.caption, c.pausedWith) << c.what;
            EXPECT_EQ(timerPeriod(p.state), 50) << c.what;  // keeps trying
            EXPECT_TRUE(p.locked(true)) << c.what;
        }
    }
}

TEST(GameView, CoveredPausesWithOneCaptionThenResumesByItself) {
    PlayingAGame p;
    const int writes = p.fake.captionWrites;
    const WindowHandle cover = p.fake.addWindow("chat", {100, 200, 900, 300});
    p.fake.advance(500);  // ten ticks
    EXPECT_TRUE(p.fake.clicks.empty());
    EXPECT_TRUE(p.pairStays());
    EXPECT_EQ(p.fake.caption, covered);
    EXPECT_EQ(p.fake.captionWrites, writes + 1);

    p.fake.closeWindow(cover);
    p.fake.advance(50);
    ASSERT_EQ(p.fake.clicks.size(), 2u);
    EXPECT_EQ(p.fake.caption, started);
    EXPECT_EQ(p.fake.captionWrites, writes + 2);
    EXPECT_EQ(p.play.tilesLeft(), 0);
    // No pair left: one more look at the game 300 ms on finds the board cleared: the auto stop.
    p.fake.advance(350);
    EXPECT_EQ(p.fake.caption, stopped);
    EXPECT_TRUE(p.locked(false));
    EXPECT_EQ(p.fake.clicks.size(), 2u);
}

TEST(GameView, ClosedGameStopsWithoutAClick) {
    Playing p;
    p.fake.closeWindow(p.game);
    p.fake.advance(50);
    EXPECT_TRUE(p.fake.clicks.empty());
    EXPECT_TRUE(p.pairStays());
    EXPECT_EQ(p.fake.caption, notFound);
    EXPECT_EQ(timerPeriod(p.state), 0);
    EXPECT_EQ(p.fake.timerRunningPeriod, 0);
    EXPECT_TRUE(p.locked(false));
    p.fake.advance(1000);
    EXPECT_TRUE(p.fake.clicks.empty());
}

TEST(GameView, ClicksFollowTheGameWhereverItMoves) {
    Playing p;
    p.fake.moveWindowTo(p.game, 300, 200);
    p.fake.advance(50);
    ASSERT_EQ(p.fake.clicks.size(), 2u);
    EXPECT_EQ(p.fake.clicks[0].x, 329);
    EXPECT_EQ(p.fake.clicks[0].y, 397);
    EXPECT_EQ(p.fake.clicks[1].x, 360);
    EXPECT_EQ(p.fake.clicks[1].y, 397);
}

TEST(GameView, MinimisedThenRestoredFinishesByItself) {
    PlayingAGame p;
    p.fake.windowOf(p.game).minimised = true;
    p.fake.advance(300);
    EXPECT_TRUE(p.fake.clicks.empty());
    EXPECT_EQ(p.fake.caption, invisible);
    p.fake.windowOf(p.game).minimised = false;
    p.fake.advance(400);
    EXPECT_EQ(p.fake.clicks.size(), 2u);
    EXPECT_EQ(p.play.tilesLeft(), 0);
    EXPECT_EQ(p.fake.caption, stopped);  // the pair, then the look at the game, then the auto stop
}

// The test button runs the timer without F4: with no game window captured, nothing is
// clicked, whatever the Board holds.
TEST(GameView, TimerWithoutACapturedGameClicksNothing) {
    Harness h;
    h.state.reading.board.cellAt(1).kind = 3;
    h.state.reading.board.cellAt(2).kind = 3;
    h.fake.click(Control::testButton);
    h.fake.advance(1000);
    EXPECT_TRUE(h.fake.clicks.empty());
    EXPECT_EQ(h.fake.caption, notFound);
    EXPECT_EQ(timerPeriod(h.state), 0);
}

TEST(GameView, F4WithAMinimisedGameCapturesNothingAndDoesNotStart) {
    Harness h;
    const WindowHandle game = h.openGame(onePair, 100, 50);
    h.fake.windowOf(game).minimised = true;
    h.f4();
    EXPECT_EQ(h.fake.caption, hidden);
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_FALSE(h.fake.disabled[Control::fastestButton]);
    EXPECT_FALSE(h.fake.disabled[Control::paceBox]);
    EXPECT_TRUE(h.state.reading.blankPattern.empty());
    EXPECT_EQ(h.state.reading.screenImage.bitDepth(), -1);

    h.fake.windowOf(game).minimised = false;
    h.f4();
    EXPECT_EQ(h.fake.caption, started);
    h.fake.windowOf(game).minimised = true;
    h.f4();  // F4 stops, whatever the game does
    EXPECT_EQ(h.fake.caption, stopped);
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_FALSE(h.fake.disabled[Control::paceSlider]);
}

// A stop while paused forgets the pause: the test button's timer, which leaves the
// caption alone, then clicks without claiming that F4 started anything.
TEST(GameView, AStopWhilePausedForgetsThePause) {
    Playing p;
    const WindowHandle cover = p.fake.addWindow("chat", {100, 200, 900, 300});
    p.fake.advance(50);
    EXPECT_EQ(p.fake.caption, covered);
    p.f4();
    EXPECT_EQ(p.fake.caption, stopped);
    p.fake.closeWindow(cover);
    p.fake.click(Control::testButton);
    p.fake.advance(1000);
    EXPECT_EQ(p.fake.clicks.size(), 2u);
    EXPECT_EQ(p.fake.caption, stopped);
}
