/*
 * Checks the screen point clicked for a cell, and that clicking a pair sends two clicks in the
 * order given, spaced in time.
 */
#include "control/Clicks.h"

#include <gtest/gtest.h>

#include "Harness.h"

TEST(Clicks, PointsFollowTheClickGrid) {
    struct Case { Rect rect; CellPoint cell; ScreenPoint point; };
    // Cell 1,1 lies 29,197 from the window's top-left corner. For 19,11 in a window at 100,50, x
    // is 100 + 29 + 18 * 31 = 687 and y is 50 + 197 + 10 * 34 = 587.
    const Case cases[] = {
        {{100, 50, 900, 650}, {1, 1}, {129, 247}},
        {{100, 50, 900, 650}, {19, 11}, {687, 587}},
        {{0, 0, 0, 0}, {1, 1}, {29, 197}},
        {{0, 0, 0, 0}, {19, 1}, {587, 197}},
        {{0, 0, 0, 0}, {1, 11}, {29, 537}},
        {{-40, -300, 760, 300}, {1, 1}, {-11, -103}},  // partly off screen: passed on as is
        {{0, 0, 0, 0}, {2, 2}, {60, 231}},             // pitch 31 across, 34 down
    };
    for (const Case& c : cases) {
        AppState state;
        state.game.targetRect = c.rect;
        EXPECT_EQ(clickPoint(state.game, c.cell), c.point) << c.cell.x << "," << c.cell.y;
    }
}

TEST(Clicks, PairIsTwoClicksTenMillisecondsApart) {
    Harness h;
    h.state.game.targetRect = {100, 50, 900, 650};
    clickPair(h.state, {1, 1}, {19, 11});
    ASSERT_EQ(h.fake.clicks.size(), 2u);
    EXPECT_EQ(h.fake.clicks[0].x, 129);
    EXPECT_EQ(h.fake.clicks[0].y, 247);
    EXPECT_EQ(h.fake.clicks[1].x, 687);  // the pointer rests on the second cell
    EXPECT_EQ(h.fake.clicks[1].y, 587);
    // Only a lower bound, so a longer wait passes too.
    EXPECT_GE(h.fake.clicks[1].timeMs - h.fake.clicks[0].timeMs, 10);
}
