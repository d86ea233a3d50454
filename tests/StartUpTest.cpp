#include "control/StartUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureBuilder.h"
#include "GameFacts.h"
#include "TestSupport.h"
#include "control/AppState.h"
#include "platform/fake/FakePlatform.h"
#include "control/ControlWindow.h"

TEST(StartUp, RunsTheWindowThenCleansUp) {
    AppState state;
    FakePlatform fake{state};
    fake.addWindow(facts::caption, Rect{0, 0, 800, 600},
                   captureImage(800, 600, [](int c, int r) { return c == 1 && r <= 2 ? 1 : 0; }));
    bool ran = false;
    fake.whileRunning = [&] {
        ran = true;
        EXPECT_TRUE(fake.shown);
        EXPECT_EQ(fake.ownRect.left, 1280 - 285);  // placed before it was shown
        EXPECT_EQ(state.run.hotkeyId, 33001);
        fake.pressF4();
        fake.advance(400);  // a still game is read about 300 ms after F4; the first tick is at 1000
        EXPECT_FALSE(state.reading.blankPattern.empty());
        EXPECT_FALSE(state.reading.board.cellAt(1).image.empty());
        EXPECT_EQ(fake.caption, text::startedCaption);
    };
    EXPECT_EQ(startUp(state, fake), 0);
    EXPECT_TRUE(ran);
    // The window closed while auto-clicking ran: its timer is gone, no click follows.
    EXPECT_EQ(fake.timerRunningPeriod, 0);
    EXPECT_TRUE(fake.clicks.empty());
    // Clean-up gave back everything that existed.
    for (int n = 1; n <= 209; ++n) EXPECT_TRUE(state.reading.board.cellAt(n).image.empty());
    EXPECT_EQ(state.reading.screenImage.bitDepth(), -1);
    EXPECT_TRUE(state.reading.blankPattern.empty());
    EXPECT_EQ(state.game.targetRect, Rect{});
}

// The window is put in its corner before it is first shown, F4 is registered before the
// loop runs, and nothing of the window is touched before it exists.
TEST(StartUp, TheWindowIsPlacedBeforeItIsShown) {
    struct Case {
        Rect createdAt;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{50, 50, 50 + 285, 50 + 162},
         {"prepareUi", "createControlWindow", "moveWindow", "registerHotkey", "showControlWindow", "runMessageLoop"}},
        // Created in its place already: not moved at all.
        {{1280 - 285, 0, 1280, 162},
         {"prepareUi", "createControlWindow", "registerHotkey", "showControlWindow", "runMessageLoop"}},
    };
    for (const Case& c : cases) {
        AppState state;
        FakePlatform fake{state};
        fake.ownRect = c.createdAt;
        EXPECT_EQ(startUp(state, fake), 0);
        EXPECT_EQ(fake.startUpCalls, c.calls);
        EXPECT_EQ(fake.ownRect, (Rect{1280 - 285, 0, 1280, 162}));
    }
}

TEST(StartUp, CleanUpWithNothingToRelease) {
    AppState state;
    cleanUp(state);
    EXPECT_TRUE(state.reading.blankPattern.empty());
    EXPECT_EQ(state.reading.screenImage.bitDepth(), -1);
}

TEST(StartUp, AWindowThatCannotBeCreatedIsFatal) {
    ThrowOnFatalError guard;
    AppState state;
    FakePlatform fake{state};
    fake.failWindowCreation = true;
    bool looped = false;
    fake.whileRunning = [&] { looped = true; };
    try {
        startUp(state, fake);
        ADD_FAILURE() << "startUp returned";
    } catch (const FatalErrorRaised& e) {
        EXPECT_STREQ(e.what(), "无法创建控制窗口");  // "the control window cannot be created"
    }
    EXPECT_FALSE(looped);
}
