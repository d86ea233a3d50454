// What the tool holds only while auto-clicking runs (the watch on the person's mouse and
// the fine system timer) is taken once at every start and given back at every stop,
// whichever way the clicking starts or ends.
#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"
#include "control/StartUp.h"

namespace {

// One pair: kind 1 at (1, 1) and (2, 1).
int onePair(int c, int r) { return r == 1 && c <= 2 ? 1 : 0; }

::testing::AssertionResult holds(FakePlatform& f, bool running, int starts, int stops) {
    if (f.handWatched != running || f.fineTimerOn != running)
        return ::testing::AssertionFailure() << "hand watched " << f.handWatched << ", fine timer "
                                             << f.fineTimerOn << ", expected " << running;
    if (f.handWatchStarts != starts || f.fineTimerRaises != starts || f.handWatchStops != stops ||
        f.fineTimerReleases != stops)
        return ::testing::AssertionFailure()
               << "hand watch " << f.handWatchStarts << "/" << f.handWatchStops << ", fine timer "
               << f.fineTimerRaises << "/" << f.fineTimerReleases << ", expected " << starts << "/" << stops;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(RunningHolds, TakenAtEachStartAndGivenBackAtEachStop) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> act;
        bool running;
        int starts, stops;
    };
    const Case cases[] = {
        {"F4 starts", [](Harness& h) { h.f4(); }, true, 1, 0},
        {"F4 stops", [](Harness& h) { h.f4(); h.f4(); }, false, 1, 1},
        {"the board is cleared: the auto stop",
         [](Harness& h) { h.f4(); h.fake.advance(3500); }, false, 1, 1},
        {"the game is closed", [](Harness& h) {
             h.f4();
             h.fake.closeWindow(h.game);
             h.fake.advance(50);
         }, false, 1, 1},
        {"paused by a cover: still running",
         [](Harness& h) {
             h.f4();
             h.fake.addWindow("chat", {100, 200, 900, 300});
             h.fake.advance(200);
         }, true, 1, 0},
        {"the test button runs the timer, then stops it",
         [](Harness& h) { h.fake.click(Control::testButton); h.fake.click(Control::testButton); }, false, 1, 1},
        {"a pace of 0 starts nothing", [](Harness& h) { h.fake.clearPaceText(); h.fake.type("0"); h.f4(); },
         false, 0, 0},
        {"the game minimised: F4 starts nothing",
         [](Harness& h) { h.fake.windowOf(h.game).minimised = true; h.f4(); }, false, 0, 0},
        {"started twice in a row by the timer's own rules: taken once",
         [](Harness& h) { h.f4(); setTimerPeriod(h.state, 20); setTimerPeriod(h.state, 20); }, true, 1, 0},
        {"three starts and three stops", [](Harness& h) { for (int i = 0; i < 6; ++i) h.f4(); },
         false, 3, 3},
    };
    for (const Case& c : cases) {
        Harness h;
        FakeGame play(h.fake, onePair);  // takes the pair: the board can be cleared
        h.game = play.window;
        writeEditText(h.state, Control::paceBox, "50");
        c.act(h);
        EXPECT_TRUE(holds(h.fake, c.running, c.starts, c.stops)) << c.what;
    }
}

// The window closed while the clicking ran: the clean-up gives back what it held.
TEST(RunningHolds, GivenBackWhenTheToolClosesWhileRunning) {
    AppState state;
    FakePlatform fake{state};
    fake.addWindow(facts::caption, Rect{0, 0, 800, 600}, captureImage(800, 600, onePair));
    fake.whileRunning = [&] {
        fake.pressF4();
        EXPECT_TRUE(holds(fake, true, 1, 0));
    };
    EXPECT_EQ(startUp(state, fake), 0);
    EXPECT_TRUE(holds(fake, false, 1, 1));
}

// With the auto stop unticked the tool runs on once it has nothing left to click; it holds
// nothing for that, and takes it all again at the next F4 that starts clicking.
TEST(RunningHolds, GivenBackWhileRunningOnClickingNothing) {
    // The pair, and two lone tiles that nothing joins: once the pair is gone the game is
    // stuck, and looked at for three seconds.
    const auto board = [](int c, int r) { return onePair(c, r) + (r == 11 && (c == 1 || c == 19) ? 6 + c : 0); };
    Harness h;
    FakeGame play(h.fake, board);
    h.game = play.window;
    writeEditText(h.state, Control::paceBox, "50");
    h.fake.click(Control::autoStopBox);  // unticked
    h.f4();
    h.fake.advance(1000);  // the pair, then the game read again: the lone tiles, looked at
    EXPECT_EQ(play.tilesLeft(), 2);
    EXPECT_TRUE(holds(h.fake, true, 1, 0));
    h.fake.advance(3000);  // three seconds of looks: nothing left to click
    EXPECT_EQ(timerPeriod(h.state), 50);
    EXPECT_EQ(h.fake.caption, text::startedCaption);
    EXPECT_TRUE(holds(h.fake, false, 1, 1));
    h.f4();  // stops: nothing more to give back
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_TRUE(holds(h.fake, false, 1, 1));
    play.show(board);  // the next round
    h.f4();            // starts, and plays the pair it reads
    EXPECT_TRUE(holds(h.fake, true, 2, 1));
    h.fake.advance(60);
    EXPECT_EQ(h.fake.clicks.size(), 4u);
}
