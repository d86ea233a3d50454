#include "ui/StartUp.h"

#include <gtest/gtest.h>

#include "CaptureBuilder.h"
#include "TestSupport.h"
#include "AppState.h"
#include "platform/fake/FakePlatform.h"
#include "ui/ControlWindow.h"

TEST(StartUp, RunsTheWindowThenCleansUp) {
    AppState state;
    FakePlatform fake{state};
    fake.addWindow(game::windowCaption, Rect{0, 0, 800, 600},
                   captureImage(800, 600, [](int c, int r) { return c == 1 && r <= 2 ? 1 : 0; }));
    bool ran = false;
    fake.whileRunning = [&] {
        ran = true;
        EXPECT_TRUE(fake.shown);
        EXPECT_EQ(fake.ownRect.left, 1280 - 285);  // placed before it was shown
        EXPECT_EQ(state.hotkeyId, 33001);
        fake.pressF4();
        EXPECT_FALSE(state.blankPattern.empty());
        EXPECT_FALSE(state.board.cellAt(1).image.empty());
        EXPECT_EQ(fake.caption, text::startedCaption);
    };
    EXPECT_EQ(startUp(state, fake), 0);
    EXPECT_TRUE(ran);
    // The window closed while auto-clicking ran: its timer is gone, no click follows.
    EXPECT_EQ(fake.timerRunningPeriod, 0);
    EXPECT_TRUE(fake.clicks.empty());
    // Clean-up gave back everything that existed.
    for (int n = 1; n <= 209; ++n) EXPECT_TRUE(state.board.cellAt(n).image.empty());
    EXPECT_EQ(state.screenImage.bitDepth(), -1);
    EXPECT_TRUE(state.blankPattern.empty());
    EXPECT_EQ(state.targetRect, Rect{});
}

TEST(StartUp, CleanUpWithNothingToRelease) {
    AppState state;
    cleanUp(state);
    EXPECT_TRUE(state.blankPattern.empty());
    EXPECT_EQ(state.screenImage.bitDepth(), -1);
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
