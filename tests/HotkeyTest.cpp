#include "control/StartStop.h"

#include <gtest/gtest.h>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

// Two pairs on the game board: kind 1 at (1, 1) and (2, 1), kind 2 at (5, 5) and (5, 9).
int twoPairs(int c, int r) {
    if (r == 1 && c <= 2) return 1;
    if (c == 5 && (r == 5 || r == 9)) return 2;
    return 0;
}

::testing::AssertionResult controlsDisabled(Harness& h, bool value) {
    return paceControlsLocked(h.fake, value);
}

}  // namespace

TEST(Hotkey, WindowGoesToTheTopRightCornerAndRegistersF4) {
    Harness h;  // created at (50, 50), 285 x 162, on a 1280-wide screen
    EXPECT_EQ(h.fake.ownRect, (Rect{995, 0, 1280, 162}));
    EXPECT_EQ(h.fake.moveWindowCalls, 1);
    EXPECT_EQ(h.state.run.hotkeyId, 33001);
    EXPECT_EQ(h.fake.registeredHotkey, 33001);
    onWindowCreated(h.state);  // already in place: not moved again
    EXPECT_EQ(h.fake.moveWindowCalls, 1);
}

TEST(Hotkey, RegistrationTakenElsewhereLeavesF4Dead) {
    AppState state;
    FakePlatform fake{state};
    fake.hotkeyTakenElsewhere = true;
    state.platform = &fake;
    state.controls = fake.createControlWindow();
    onWindowCreated(state);
    EXPECT_EQ(state.run.hotkeyId, 0);
    fake.pressF4();
    EXPECT_EQ(fake.caption, "Morvane");
    EXPECT_EQ(timerPeriod(state), 0);
}

TEST(Hotkey, StartThenStop) {
    Harness h;
    h.openGame(twoPairs, 100, 50);
    h.f4();
    EXPECT_EQ(h.state.game.targetRect, (Rect{100, 50, 900, 650}));
    EXPECT_EQ(timerPeriod(h.state), 1000);
    EXPECT_TRUE(controlsDisabled(h, true));
    EXPECT_EQ(h.fake.caption, text::startedCaption);
    EXPECT_EQ(h.state.reading.board.cellAt(1).kind, 1);
    EXPECT_EQ(h.state.reading.board.cellAt(cellNumber(5, 9)).kind, 2);

    h.fake.advance(1000);  // one pair
    ASSERT_EQ(h.fake.clicks.size(), 2u);
    EXPECT_EQ(h.fake.clicks[0].x, 129);
    EXPECT_EQ(h.fake.clicks[0].y, 247);
    EXPECT_EQ(h.state.reading.board.cellAt(1).kind, 0);

    h.f4();  // captures and classifies first: the game still shows the pair
    EXPECT_EQ(h.state.reading.board.cellAt(1).kind, 1);
    EXPECT_TRUE(controlsDisabled(h, false));
    EXPECT_EQ(h.fake.caption, text::stoppedCaption);
    EXPECT_EQ(timerPeriod(h.state), 0);
    h.fake.advance(5000);
    EXPECT_EQ(h.fake.clicks.size(), 2u);
}

TEST(Hotkey, PeriodComesFromThePaceText) {
    Harness h;
    h.openGame(twoPairs);
    h.fake.click(Control::fastestButton);
    h.f4();
    EXPECT_EQ(timerPeriod(h.state), 1);
}

// A pace that converts to 0 or less does not start, and leaves the controls usable.
TEST(Hotkey, NoStartWithoutAPositivePace) {
    for (const char* pace : {"0", "-5", "", "-"}) {
        Harness h;
        h.openGame(twoPairs);
        writeEditText(h.state, Control::paceBox, pace);
        for (int press = 0; press < 2; ++press) {
            h.f4();
            EXPECT_EQ(timerPeriod(h.state), 0) << pace;
            EXPECT_TRUE(controlsDisabled(h, false)) << pace;
            EXPECT_EQ(h.fake.caption, text::stoppedCaption) << pace;
        }
        h.fake.advance(3000);
        EXPECT_TRUE(h.fake.clicks.empty());
    }
}

// Without the game window nothing starts and nothing is clicked; a running tool still stops.
TEST(Hotkey, NoStartWithoutTheGameWindow) {
    Harness h;
    h.f4();
    EXPECT_EQ(h.state.game.targetWindow, nullptr);
    EXPECT_EQ(h.fake.caption, text::gameNotFoundCaption);
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_TRUE(controlsDisabled(h, false));
    h.fake.advance(5000);
    EXPECT_TRUE(h.fake.clicks.empty());

    const WindowHandle game = h.openGame(twoPairs);
    h.f4();
    EXPECT_EQ(h.fake.caption, text::startedCaption);
    h.fake.closeWindow(game);
    h.f4();
    EXPECT_EQ(h.fake.caption, text::stoppedCaption);
    EXPECT_EQ(timerPeriod(h.state), 0);
    EXPECT_TRUE(controlsDisabled(h, false));
}

// F4 before the game is there must not teach the classifier a blank from the desktop:
// the game's own blanks must still read as blank afterwards.
TEST(Hotkey, NoBlankIsLearnedWithoutTheGameWindow) {
    Harness h;
    h.f4();
    EXPECT_TRUE(h.state.reading.blankPattern.empty());
    EXPECT_EQ(h.state.reading.screenImage.bitDepth(), -1);
    FakeGame play(h.fake, twoPairs);
    h.fake.click(Control::fastestButton);
    h.f4();
    h.fake.advance(3500);
    EXPECT_EQ(h.fake.clicks.size(), 4u);  // the two pairs, and no blank position
    EXPECT_EQ(play.clicksOnEmptyCells(0), 0);
    EXPECT_EQ(play.tilesLeft(), 0);
    EXPECT_EQ(h.fake.caption, text::stoppedCaption);
}

TEST(Hotkey, OtherIdentifierOnlyRefreshesTheBoard) {
    Harness h;
    h.openGame(twoPairs);
    onHotkey(h.state, 12345, 0);
    EXPECT_EQ(h.state.reading.board.cellAt(1).kind, 1);
    EXPECT_EQ(h.fake.caption, "Morvane");
    EXPECT_EQ(timerPeriod(h.state), 0);
}

TEST(Hotkey, TheTimerPeriodDecidesWhatF4Does) {
    Harness h;
    h.openGame(twoPairs);
    h.fake.click(Control::testButton);  // the test button runs the timer without a start
    h.f4();
    EXPECT_EQ(h.fake.caption, text::stoppedCaption);
    EXPECT_EQ(timerPeriod(h.state), 0);
}

TEST(Hotkey, AfterTheAutoStopTheNextStartTakesTheNewPace) {
    Harness h;
    FakeGame play(h.fake, twoPairs);
    h.fake.click(Control::fastestButton);
    h.f4();
    h.fake.advance(3500);  // both pairs, the look at the game (which shows the board cleared), then the stop
    EXPECT_EQ(h.fake.clicks.size(), 4u);
    EXPECT_EQ(h.fake.caption, text::stoppedCaption);
    EXPECT_TRUE(controlsDisabled(h, false));
    h.fake.moveSlider(250);
    play.show(twoPairs);  // the next round
    h.f4();
    EXPECT_EQ(timerPeriod(h.state), 250);
    EXPECT_EQ(h.fake.caption, text::startedCaption);
}

TEST(Hotkey, StartsFollowTheGameWindow) {
    Harness h;
    const WindowHandle game = h.openGame(twoPairs, 100, 50);
    h.f4();
    h.f4();
    h.fake.windowOf(game).rect = {300, 200, 1100, 800};
    h.f4();
    h.fake.advance(1000);
    ASSERT_EQ(h.fake.clicks.size(), 2u);
    EXPECT_EQ(h.fake.clicks[0].x, 329);
    EXPECT_EQ(h.fake.clicks[0].y, 397);
}

// F4 pressed while the game shows no board yet (its lobby: one flat colour where the board
// is) learns nothing from it: at the next F4 on the board the blank is learned there.
TEST(Hotkey, F4OnAPictureWithoutABoardTeachesNoBlank) {
    Harness h;
    // Three pairs side by side in row 1, behind the flat picture until the game draws them.
    FakeGame play(h.fake, [](int c, int r) { return r == 1 && c <= 6 ? (c + 1) / 2 : 0; });
    h.game = play.window;
    Bitmap flat;
    flat.create(800, 600, 24);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) flat.setPixel(x, y, 0x00A0B0C0);
    h.fake.windowOf(h.game).pixels = flat;
    writeEditText(h.state, Control::paceBox, "20");
    h.f4();
    h.fake.advance(1000);
    ASSERT_EQ(h.fake.caption, text::stoppedCaption);
    ASSERT_TRUE(h.fake.clicks.empty());
    play.draw();
    h.f4();
    h.fake.advance(1000);
    ASSERT_EQ(h.fake.clicks.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(h.fake.clicks[i].y, 50 + 34 * 1 + 163) << i;  // row 1
        EXPECT_EQ(h.fake.clicks[i].x, 100 + 31 * static_cast<int>(i + 1) - 2) << i;  // columns 1 to 6 in order
    }
    EXPECT_EQ(play.tilesLeft(), 0);
}

// A window over the board at F4 (another program's, or the tool's own): its picture is no
// reading of the game. Nothing is read or learned, nothing starts, the controls stay
// usable; F4 while running still stops. Once the board is in view, F4 plays it whole.
TEST(Hotkey, F4OnACoveredBoardReadsNothing) {
    const auto threePairs = [](int c, int r) { return r == 1 && c <= 6 ? (c + 1) / 2 : 0; };
    struct Case {
        const char* what;
        std::function<std::function<void()>(Harness&)> cover;  // returns the uncover
    };
    const Case cases[] = {
        {"a chat window over row 10",
         [](Harness& h) -> std::function<void()> {
             const WindowHandle chat = h.fake.addWindow("chat", {300, 500, 500, 560});
             return [&h, chat] { h.fake.closeWindow(chat); };
         }},
        {"the tool's own window over the top left tile",
         [](Harness& h) -> std::function<void()> {
             h.fake.ownRect = {100, 200, 385, 362};
             return [&h] { h.fake.ownRect = {2000, 0, 2285, 162}; };
         }},
    };
    for (const Case& c : cases) {
        Harness h;
        FakeGame play(h.fake, threePairs);
        h.game = play.window;
        writeEditText(h.state, Control::paceBox, "50");
        h.fake.checked = false;  // no auto stop once the board is cleared: F4 is what stops it
        const auto uncover = c.cover(h);
        h.f4();
        EXPECT_EQ(h.fake.caption, "游戏窗口被遮挡") << c.what;
        EXPECT_EQ(timerPeriod(h.state), 0) << c.what;
        EXPECT_TRUE(paceControlsLocked(h.fake, false)) << c.what;
        EXPECT_EQ(h.fake.captures, 0) << c.what;
        EXPECT_TRUE(h.state.reading.blankPattern.empty()) << c.what;
        h.fake.advance(1000);
        EXPECT_TRUE(h.fake.clicks.empty()) << c.what;

        uncover();
        h.f4();
        EXPECT_EQ(h.fake.caption, text::startedCaption) << c.what;
        h.fake.advance(1000);  // the pairs, with the game read again after the first
        ASSERT_EQ(h.fake.clicks.size(), 6u) << c.what;
        EXPECT_EQ(play.tilesLeft(), 0) << c.what;
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(h.fake.clicks[i].x, 100 + 31 * static_cast<int>(i + 1) - 2) << c.what;

        // Covered while it runs: F4 stops it, and reads nothing.
        const auto uncoverAgain = c.cover(h);
        const int captures = h.fake.captures;
        h.f4();
        EXPECT_EQ(timerPeriod(h.state), 0) << c.what;
        EXPECT_EQ(h.fake.caption, text::stoppedCaption) << c.what;
        EXPECT_EQ(h.fake.captures, captures) << c.what;
        uncoverAgain();
    }
}
