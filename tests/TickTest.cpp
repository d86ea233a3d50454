#include "board/PairSearch.h"
#include "control/BetweenReadings.h"
#include "control/Tick.h"

#include <gtest/gtest.h>

#include <random>

#include "Harness.h"
#include "PathOracle.h"
#include "control/Clicks.h"
#include "control/ControlWindow.h"

namespace {

struct Placed { int x, y, kind; };

// Ticks run on a Board the test fills directly, as a classification would leave it.
struct TickHarness : Harness {
    explicit TickHarness(std::initializer_list<Placed> tiles = {}) {
        for (const Placed& t : tiles) state.reading.board.cellAt(cellNumber(t.x, t.y)).kind = t.kind;
        // The game window as the last F4 found it, uncovered; read again, it shows an
        // empty board.
        state.game.targetWindow = fake.addWindow("QQ游戏 - 连连看角色版", Rect{0, 0, 800, 600},
                                                 captureImage(800, 600, [](int, int) { return 0; }));
        setTimerPeriod(state, 50);
        state.between.motion = Motion::still;  // the game has shown that it keeps its tiles still
        for (Control c : lockedWhileRunning) fake.setDisabled(c, true);
        fake.setCaption(text::startedCaption);
    }
    // The cells clicked so far, pair by pair, read back from the click points.
    std::vector<std::pair<CellPoint, CellPoint>> pairs() const {
        std::vector<std::pair<CellPoint, CellPoint>> out;
        auto cellOf = [&](const FakePlatform::Click& c) {
            return CellPoint{(c.x - state.game.targetRect.left + 2) / 31, (c.y - state.game.targetRect.top - 163) / 34};
        };
        for (std::size_t i = 0; i + 1 < fake.clicks.size(); i += 2)
            out.push_back({cellOf(fake.clicks[i]), cellOf(fake.clicks[i + 1])});
        return out;
    }
    bool stopped() {
        return timerPeriod(state) == 0 && fake.timerRunningPeriod == 0 && paceControlsLocked(fake, false) &&
               fake.caption == text::stoppedCaption;
    }
};

using Pair = std::pair<CellPoint, CellPoint>;
bool samePair(const Pair& a, const Pair& b) { return a.first == b.first && a.second == b.second; }

}  // namespace

TEST(Tick, EmptyBoardStopsWhenTheBoxIsTicked) {
    TickHarness h;
    onTick(h.state);
    EXPECT_TRUE(h.stopped());
    EXPECT_TRUE(h.fake.clicks.empty());
}

TEST(Tick, EmptyBoardKeepsTickingWhenTheBoxIsUnticked) {
    TickHarness h;
    h.fake.click(Control::autoStopBox);
    h.fake.advance(500);
    EXPECT_EQ(timerPeriod(h.state), 50);
    EXPECT_EQ(h.fake.caption, text::startedCaption);
    EXPECT_TRUE(h.fake.clicks.empty());
}

TEST(Tick, TakesPairsInScanOrderThenStopsOnTheFollowingTick) {
    TickHarness h{{1, 1, 1}, {19, 11, 1}, {2, 1, 2}, {3, 1, 2}};
    h.state.reading.board.cellAt(1).image = {7, 7};
    onTick(h.state);
    ASSERT_EQ(h.pairs().size(), 1u);
    EXPECT_TRUE(samePair(h.pairs()[0], {{1, 1}, {19, 11}}));  // far, but first in scan order
    EXPECT_EQ(h.state.reading.board.cellAt(1).kind, 0);
    EXPECT_EQ(h.state.reading.board.cellAt(209).kind, 0);
    EXPECT_EQ(h.state.reading.board.cellAt(1).image, (ByteBuffer{7, 7}));  // images stay
    onTick(h.state);
    ASSERT_EQ(h.pairs().size(), 2u);
    EXPECT_TRUE(samePair(h.pairs()[1], {{2, 1}, {3, 1}}));
    EXPECT_FALSE(h.stopped());  // not in the tick that removed the last pair
    // Out of pairs: the game gets 300 ms after the last click, then the wake-up reads it
    // once more (here the window shows an empty board) and stops.
    onTick(h.state);
    EXPECT_FALSE(h.stopped());
    EXPECT_EQ(h.fake.captures, 0);
    EXPECT_EQ(h.fake.wakeAt, h.fake.clockMs + 300);
    h.fake.clockMs += 300;
    onWake(h.state);
    EXPECT_EQ(h.fake.captures, 1);
    EXPECT_TRUE(h.stopped());
    EXPECT_EQ(h.fake.clicks.size(), 4u);
}

TEST(Tick, SmallestLinkablePartnerAndTheOddTileStays) {
    // (5, 3) links with both (9, 3) and (5, 8): the partner with the smaller number wins.
    TickHarness h{{5, 3, 4}, {9, 3, 4}, {5, 8, 4}, {1, 1, 6}};
    onTick(h.state);
    EXPECT_TRUE(samePair(h.pairs()[0], {{5, 3}, {9, 3}}));
    EXPECT_EQ(h.state.reading.board.cellAt(cellNumber(5, 8)).kind, 4);
    h.fake.advance(4000);  // (5, 8) is alone of its kind now
    EXPECT_EQ(h.pairs().size(), 1u);
    EXPECT_TRUE(h.stopped());
}

TEST(Tick, NeverClicksAPairThatOnlyLinksAroundTheBoardInAGameKnownNotToJoinSo) {
    TickHarness h{{1, 1, 3}, {3, 1, 3}, {2, 1, 8}, {1, 2, 9}, {2, 2, 10}, {3, 2, 11}};
    h.state.learned.known = true;  // the game refused such pairs twice
    h.fake.advance(4000);
    EXPECT_TRUE(h.fake.clicks.empty());
    EXPECT_TRUE(h.stopped());
}

TEST(Tick, PairsComeOnePerPeriodWithTenMillisecondsInside) {
    TickHarness h{{1, 1, 1}, {2, 1, 1}, {4, 1, 2}, {5, 1, 2}, {7, 1, 3}, {8, 1, 3}};
    h.fake.advance(1000);
    ASSERT_EQ(h.fake.clicks.size(), 6u);
    for (std::size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(h.fake.clicks[i + 1].timeMs - h.fake.clicks[i].timeMs, 10);
        EXPECT_EQ(h.fake.clicks[i].timeMs, 50.0 * (static_cast<double>(i) / 2 + 1));
    }
    EXPECT_TRUE(h.stopped());
}

// On generated boards, the tick takes the pair an exhaustive search picks: the smallest
// first cell with any linkable partner of its kind, then its smallest such partner,
// with links judged by an independent path search.
TEST(Tick, ChoosesTheSamePairAsAnExhaustiveSearch) {
    std::mt19937 random(7);
    for (int round = 0; round < 150; ++round) {
        TickHarness h;
        const int fill = 10 + static_cast<int>(random() % 85);
        const int kinds = 1 + static_cast<int>(random() % 12);
        for (int n = 1; n <= 209; ++n)
            if (static_cast<int>(random() % 100) < fill)
                h.state.reading.board.cellAt(n).kind = 1 + static_cast<int>(random() % kinds);
        for (int step = 0; step < 6; ++step) {
            Board before = h.state.reading.board;
            bool found = false;
            Pair expected{};
            for (int n = 1; n <= 209 && !found; ++n) {
                const CellPoint a{(n - 1) % 19 + 1, (n - 1) / 19 + 1};
                const int k = before.cellAt(n).kind;
                if (k == 0) continue;
                for (int m = n + 1; m <= 209 && !found; ++m) {
                    const CellPoint b{(m - 1) % 19 + 1, (m - 1) / 19 + 1};
                    if (before.cellAt(m).kind == k && pathWithAtMostTwoTurns(before, a, b)) {
                        expected = {a, b};
                        found = true;
                    }
                }
            }
            const std::size_t clicksBefore = h.fake.clicks.size();
            onTick(h.state);
            if (!found) {
                ASSERT_EQ(h.fake.clicks.size(), clicksBefore);
                ASSERT_TRUE(h.stopped());
                break;
            }
            ASSERT_EQ(h.fake.clicks.size(), clicksBefore + 2) << "round " << round;
            ASSERT_TRUE(samePair(h.pairs().back(), expected)) << "round " << round << " step " << step;
        }
    }
}
