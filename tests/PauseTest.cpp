// The clicking yields: to the person at the mouse, and to Windows when it refuses the
// injected clicks. Each reason has its own caption, written when the reason changes.
#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* started = "已经开始自动点击";
constexpr const char* stopped = "已经停止自动点击";
constexpr const char* handCaption = "检测到鼠标操作，暂停点击";
constexpr const char* refusedCaption = "系统拒绝模拟点击，暂停点击";

using Kind = HandInput::Kind;
using From = FakePlatform::From;

// Three pairs in row 1: kinds 1, 1, 2, 2, 3, 3 in columns 1 to 6. With the game window's
// outer corner at (100, 50), column c is clicked at x = 100 + 31c - 2, all at y = 247.
int threePairs(int c, int r) { return r == 1 && c <= 6 ? (c + 1) / 2 : 0; }
int clickX(int column) { return 100 + 31 * column - 2; }
constexpr int clickY = 247;

// Started by F4 at the virtual time 0, at a pace of 50 ms: ticks at 50, 100, 150, ... The
// game, still, is read at 300; the first pair is clicked at the tick at 300, and the game
// (which takes it) is read again 300 ms after its last click, before the next pair.
struct Playing : Harness {
    FakeGame play;
    Playing() : play(fake, threePairs) {
        game = play.window;
        writeEditText(state, Control::paceBox, "50");
        f4();
    }
    void at(double ms) { fake.advance(ms - fake.clockMs); }
    int pairsClicked() const { return static_cast<int>(fake.clicks.size()) / 2; }
};

}  // namespace

// What the mouse does after the first pair, and whether the next is clicked.
TEST(Pause, OnlyThePersonsOwnInputPausesTheClicking) {
    struct Case {
        const char* what;
        std::function<void(Playing&)> act;  // from the time 300, after the first pair
        bool pauses;
    };
    const Case cases[] = {
        {"nothing", [](Playing&) {}, false},
        {"a motion of the person's", [](Playing& p) { p.fake.mouse(Kind::motion, 500, 500); }, true},
        {"the person presses a button", [](Playing& p) { p.fake.mouse(Kind::buttonDown, 500, 500); }, true},
        {"the person lets a button go", [](Playing& p) { p.fake.mouse(Kind::buttonUp, 500, 500); }, true},
        // A remote-control program, an on-screen keyboard, a pen driver: a person's hand.
        {"a motion another program injected",
         [](Playing& p) { p.fake.mouse(Kind::motion, 500, 500, From::anotherProgram); }, true},
        {"a press and release another program injected",
         [](Playing& p) {
             p.fake.mouse(Kind::buttonDown, 500, 500, From::anotherProgram);
             p.fake.mouse(Kind::buttonUp, 500, 500, From::anotherProgram);
         },
         true},
        {"a press and release with the tool's own marker",
         [](Playing& p) {
             p.fake.mouse(Kind::motion, clickX(2), clickY, From::tool);
             p.fake.mouse(Kind::buttonDown, clickX(2), clickY, From::tool);
             p.fake.mouse(Kind::buttonUp, clickX(2), clickY, From::tool);
         },
         false},
        {"the echo of the tool's own last click (Wine)",
         [](Playing& p) { p.fake.mouse(Kind::motion, clickX(2), clickY); }, false},
        {"the echo of the tool's first click of the pair",
         [](Playing& p) { p.fake.mouse(Kind::motion, clickX(1), clickY); }, false},
        {"a motion one pixel beside the tool's last click",
         [](Playing& p) { p.fake.mouse(Kind::motion, clickX(2) + 1, clickY); }, true},
        {"a motion to the tool's click point long after that click",
         [](Playing& p) {
             p.fake.clockMs += 2500;  // the clock moves while no timer is due (a fake's liberty)
             p.fake.mouse(Kind::motion, clickX(2), clickY);
         },
         true},
        {"a press at the tool's own click point is the person's",
         [](Playing& p) { p.fake.mouse(Kind::buttonDown, clickX(2), clickY); }, true},
    };
    for (const Case& c : cases) {
        Playing p;
        p.at(300);
        ASSERT_EQ(p.pairsClicked(), 1) << c.what;
        c.act(p);
        p.at(p.fake.clockMs + 350);  // the reading 300 ms after the pair's last click, and the next tick
        if (c.pauses) {
            EXPECT_EQ(p.pairsClicked(), 1) << c.what;
            EXPECT_EQ(p.fake.caption, handCaption) << c.what;
            EXPECT_EQ(p.state.reading.board.cellAt(3).kind, 2) << c.what;  // the pair stays
            EXPECT_EQ(timerPeriod(p.state), 50) << c.what;       // the timer runs on
        } else {
            EXPECT_EQ(p.pairsClicked(), 2) << c.what;
            EXPECT_EQ(p.fake.caption, started) << c.what;
        }
    }
}

// The clicking resumes on the first tick at which the mouse has been still for a second.
TEST(Pause, ResumesByItselfOnceTheMouseIsStillForASecond) {
    Playing p;
    const int writes = p.fake.captionWrites;
    p.fake.mouse(Kind::motion, 500, 500);  // before the first tick, at 300
    p.at(700);
    p.fake.mouse(Kind::motion, 510, 500);  // the last motion: still from 700 on
    p.at(1699);
    EXPECT_EQ(p.pairsClicked(), 0);
    EXPECT_EQ(p.fake.caption, handCaption);
    p.at(1700);  // the tick at 1700: still for exactly one second
    EXPECT_EQ(p.pairsClicked(), 1);
    EXPECT_EQ(p.fake.caption, started);
    EXPECT_EQ(p.fake.captionWrites, writes + 2);  // once to pause, once to resume
    p.at(2100);  // the game read 300 ms after the pair, then the other two pairs at 2050 and 2100
    EXPECT_EQ(p.pairsClicked(), 3);
    EXPECT_EQ(p.play.tilesLeft(), 0);
    EXPECT_EQ(p.fake.caption, started);
    p.at(2450);  // 300 ms after the last click the game is read once more: cleared, the auto stop
    EXPECT_EQ(p.fake.caption, stopped);
}

TEST(Pause, AButtonHeldKeepsItPausedUntilReleasedAndStill) {
    Playing p;
    p.at(10);
    p.fake.mouse(Kind::buttonDown, 500, 500);
    p.at(3000);  // no input for almost three seconds, but the button is down
    EXPECT_EQ(p.pairsClicked(), 0);
    EXPECT_EQ(p.fake.caption, handCaption);
    p.fake.mouse(Kind::buttonUp, 500, 500);
    p.at(3999);
    EXPECT_EQ(p.pairsClicked(), 0);
    p.at(4000);
    EXPECT_EQ(p.pairsClicked(), 1);
}

// A release that the watch never reported (a hook that Windows removed for a while) does
// not keep the clicking paused: the button is checked at the mouse itself, and the
// release counts from the tick that found it up.
TEST(Pause, AReleaseTheWatchMissedDoesNotKeepItPaused) {
    Playing p;
    p.at(10);
    p.fake.mouse(Kind::buttonDown, 500, 500);
    p.at(2000);
    EXPECT_EQ(p.pairsClicked(), 0);  // held, as the mouse says too
    p.fake.buttonDown = false;       // let go, unseen by the watch
    p.at(2050);                      // this tick finds the button up
    EXPECT_EQ(p.pairsClicked(), 0);
    EXPECT_EQ(p.fake.caption, handCaption);
    p.at(3000);
    EXPECT_EQ(p.pairsClicked(), 0);
    p.at(3050);  // still for a second since then
    EXPECT_EQ(p.pairsClicked(), 1);
    EXPECT_EQ(p.fake.caption, started);
}

TEST(Pause, F4StopsAtOnceWhileThePersonMovesTheMouse) {
    Playing p;
    p.fake.mouse(Kind::motion, 500, 500);  // before the first tick
    p.at(400);
    p.f4();
    EXPECT_EQ(p.fake.caption, stopped);
    EXPECT_EQ(timerPeriod(p.state), 0);
    EXPECT_FALSE(p.fake.handWatched);
    EXPECT_TRUE(paceControlsLocked(p.fake, false));
    // The next start does not inherit the person's old motion: the pair at the tick that
    // follows its reading, 400 ms after that motion.
    p.f4();
    p.at(p.fake.clockMs + 10);
    EXPECT_EQ(p.pairsClicked(), 1);
    EXPECT_EQ(p.fake.caption, started);
}

// Input while nothing runs does not reach the tool at all: no watch is installed.
TEST(Pause, NoWatchWhileStopped) {
    Harness h;
    h.openGame(threePairs, 100, 50);
    EXPECT_FALSE(h.fake.handWatched);
    h.fake.mouse(Kind::buttonDown, 500, 500);  // its release unseen too: no button seems held
    h.fake.mouse(Kind::buttonUp, 500, 500);
    writeEditText(h.state, Control::paceBox, "50");
    h.f4();
    EXPECT_TRUE(h.fake.handWatched);
    h.fake.advance(50);
    EXPECT_EQ(h.fake.clicks.size(), 2u);
}

// Windows answers each injected click; a refused one counts for nothing.
TEST(Pause, AClickWindowsRefusedKeepsThePair) {
    struct Case {
        const char* what;
        std::vector<bool> answers;  // Windows' answers to the click attempts, in order
        int clicksMade, refused;
    };
    const Case cases[] = {
        {"the first click refused: the second is not tried", {false}, 0, 1},
        {"the second click refused", {true, false}, 1, 1},
    };
    for (const Case& c : cases) {
        Playing p;
        const int writes = p.fake.captionWrites;
        p.fake.clickAnswers = c.answers;
        p.at(300);
        EXPECT_EQ(static_cast<int>(p.fake.clicks.size()), c.clicksMade) << c.what;
        EXPECT_EQ(p.fake.refusedClicks, c.refused) << c.what;
        EXPECT_EQ(p.state.reading.board.cellAt(1).kind, 1) << c.what;  // both tiles stay
        EXPECT_EQ(p.state.reading.board.cellAt(2).kind, 1) << c.what;
        EXPECT_EQ(p.fake.caption, refusedCaption) << c.what;
        EXPECT_EQ(timerPeriod(p.state), 50) << c.what;
        // Windows takes clicks again: the next tick clicks the same pair.
        p.at(350);
        ASSERT_EQ(static_cast<int>(p.fake.clicks.size()), c.clicksMade + 2) << c.what;
        EXPECT_EQ(p.fake.clicks[static_cast<std::size_t>(c.clicksMade)].x, clickX(1)) << c.what;
        EXPECT_EQ(p.state.reading.board.cellAt(1).kind, 0) << c.what;
        EXPECT_EQ(p.fake.caption, started) << c.what;
        EXPECT_EQ(p.fake.captionWrites, writes + 2) << c.what;
    }
}

TEST(Pause, ARefusalThatLastsWritesTheCaptionOnce) {
    Playing p;
    const int writes = p.fake.captionWrites;
    p.fake.clickAnswers = {false, false, false, false, false};
    p.at(500);  // five ticks from 300, five refusals
    EXPECT_EQ(p.fake.refusedClicks, 5);
    EXPECT_TRUE(p.fake.clicks.empty());
    EXPECT_EQ(p.fake.caption, refusedCaption);
    EXPECT_EQ(p.fake.captionWrites, writes + 1);
}

// One reason at a time, the person first.
TEST(Pause, ThePersonComesBeforeACover) {
    Playing p;
    p.fake.addWindow("chat", {100, 200, 900, 300});
    p.at(300);
    EXPECT_EQ(p.fake.caption, "游戏窗口被遮挡，暂停点击");
    p.fake.mouse(Kind::motion, 500, 500);
    p.at(350);
    EXPECT_EQ(p.fake.caption, handCaption);
    EXPECT_TRUE(p.fake.clicks.empty());
}

// F4 on a game that cannot be read or played: nothing is captured, nothing learned, no
// start. A later F4 on the game as it should be plays it whole.
TEST(Pause, F4OnAGameThatCannotBeReadStartsNothing) {
    struct Case {
        const char* what;
        std::function<void(FakePlatform::Window&)> spoil;
        const char* caption;
    };
    const Case cases[] = {
        {"hidden", [](FakePlatform::Window& w) { w.hidden = true; }, "游戏窗口不可见"},
        {"minimised", [](FakePlatform::Window& w) { w.minimised = true; }, "游戏窗口不可见"},
        {"its capture fails", [](FakePlatform::Window& w) { w.captureFails = true; }, "游戏窗口不可见"},
        {"its process has higher rights", [](FakePlatform::Window& w) { w.higherRights = true; },
         "请以管理员身份运行 Morvane"},
    };
    for (const Case& c : cases) {
        Harness h;
        FakeGame play(h.fake, threePairs);
        h.game = play.window;
        writeEditText(h.state, Control::paceBox, "50");
        FakePlatform::Window& game = h.fake.windowOf(h.game);
        c.spoil(game);
        h.f4();
        EXPECT_EQ(h.fake.caption, c.caption) << c.what;
        EXPECT_EQ(timerPeriod(h.state), 0) << c.what;
        EXPECT_TRUE(paceControlsLocked(h.fake, false)) << c.what;
        EXPECT_TRUE(h.state.reading.blankPattern.empty()) << c.what;
        EXPECT_EQ(h.state.reading.screenImage.bitDepth(), -1) << c.what;
        EXPECT_FALSE(h.fake.handWatched) << c.what;
        h.fake.advance(500);
        EXPECT_TRUE(h.fake.clicks.empty()) << c.what;

        game = FakePlatform::Window{game.caption, game.rect, game.pixels};
        h.f4();
        EXPECT_EQ(h.fake.caption, started) << c.what;
        h.fake.advance(3500);
        ASSERT_EQ(h.fake.clicks.size(), 6u) << c.what;  // the three pairs, no blank among them
        for (int i = 0; i < 6; ++i) EXPECT_EQ(h.fake.clicks[static_cast<std::size_t>(i)].x, clickX(i + 1)) << c.what;
        EXPECT_EQ(play.tilesLeft(), 0) << c.what;
        EXPECT_EQ(h.fake.caption, stopped) << c.what;
    }
}
