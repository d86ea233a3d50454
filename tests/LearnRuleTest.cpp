// Whether the game joins pairs by a path round the outside of the board is learned from
// the game: a pair that only such a path joins is tried when nothing else is left, and the
// reading after it tells.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* stopped = "已经停止自动点击";
constexpr const char* handCaption = "检测到鼠标操作，暂停点击";

// Two pairs that only a path round the outside joins: kind 1 at (1, 1) and (19, 1), shut
// in by rows 1 and 2 full of pictures seen once; kind 2 at (1, 11) and (19, 11) the same
// way with rows 10 and 11. And one pair inside, kind 3 at (5, 6) and (6, 6).
int ringBoard(int c, int r) {
    if ((c == 1 || c == 19) && (r == 1 || r == 11)) return r == 1 ? 1 : 2;
    if (r == 1 || r == 2) return 10 + 20 * (r - 1) + c;
    if (r == 10 || r == 11) return 60 + 20 * (r - 10) + c;
    if (r == 6 && (c == 5 || c == 6)) return 3;
    return 0;
}

struct Learning : Harness {
    FakeGame play;
    explicit Learning(bool gameJoinsRoundTheOutside) : play(fake, ringBoard) {
        game = play.window;
        play.ring = gameJoinsRoundTheOutside;
        writeEditText(state, Control::paceBox, "20");
    }
    // The game window's outer corner is at (100, 50).
    int clicksOn(int c, int r) const {
        int n = 0;
        for (const FakePlatform::Click& k : fake.clicks)
            n += k.x == 100 + 31 * c - 2 && k.y == 50 + 34 * r + 163;
        return n;
    }
    CellPoint clicked(std::size_t i) const {
        return {(fake.clicks[i].x - 100 + 2) / 31, (fake.clicks[i].y - 50 - 163) / 34};
    }
};

}  // namespace

TEST(LearnRule, AGameThatJoinsRoundTheOutsideIsPlayedSoForTheRestOfTheRun) {
    Learning g(true);
    g.f4();
    const int startCaptures = g.fake.captures + 1;  // and the look again before the first pair
    g.fake.advance(400);
    // The inside pair first, though later in scan order; the game read again 300 ms on;
    // then the trial, and nothing more before the game was read again.
    ASSERT_EQ(g.fake.clicks.size(), 4u);
    EXPECT_EQ(g.clicked(0), (CellPoint{5, 6}));
    EXPECT_EQ(g.clicked(2), (CellPoint{1, 1}));
    EXPECT_EQ(g.clicked(3), (CellPoint{19, 1}));
    EXPECT_EQ(g.fake.captures, startCaptures + 1);
    g.fake.advance(5000);
    // Read 300 ms after the trial: the pair is gone, and the other one round the outside is
    // clicked at once, without a second trial.
    EXPECT_EQ(g.play.tilesLeft(), 72);
    EXPECT_EQ(g.clicksOn(1, 11), 1);
    EXPECT_EQ(g.fake.caption, stopped);
    // A later F4, on a new board: the rule is known, the pair is clicked in the first tick.
    g.play.show([](int c, int r) { return (c == 1 || c == 19) && r == 1 ? 5 : r == 2 ? 40 + c : 0; });
    g.f4();
    const std::size_t before = g.fake.clicks.size();
    g.fake.advance(20);
    EXPECT_EQ(g.fake.clicks.size(), before + 2);
    EXPECT_EQ(g.play.refusals, 0);
}

TEST(LearnRule, OneRefusalTeachesNothingTheNextTrialDecides) {
    Learning g(true);
    g.play.dropped = {3};  // the game loses the trial's first click
    g.f4();
    g.fake.advance(5000);
    EXPECT_EQ(g.clicksOn(19, 1), 2);   // tried twice
    EXPECT_EQ(g.clicksOn(1, 11), 1);   // then the ring rule: the other pair without a trial
    EXPECT_EQ(g.clicksOn(19, 11), 1);
    EXPECT_EQ(g.play.tilesLeft(), 72);
}

TEST(LearnRule, AGameThatNeverJoinsRoundTheOutsideGetsTwoRefusedPairsPerRunOfTheProgram) {
    Learning g(false);
    g.f4();
    g.fake.advance(10000);
    EXPECT_EQ(g.fake.caption, stopped);
    EXPECT_EQ(g.clicksOn(19, 1), 2);
    EXPECT_EQ(g.clicksOn(1, 11) + g.clicksOn(19, 11), 0);
    EXPECT_EQ(g.play.tilesLeft(), 76);  // only the inside pair went
    // Later F4s try nothing more.
    for (int press = 0; press < 2; ++press) {
        g.f4();
        g.fake.advance(10000);
        EXPECT_EQ(g.fake.caption, stopped);
    }
    EXPECT_EQ(g.clicksOn(19, 1), 2);
    EXPECT_EQ(g.clicksOn(1, 11) + g.clicksOn(19, 11), 0);
}

TEST(LearnRule, TheTrialWaitsForThePersonAsAnyPairDoes) {
    Learning g(true);
    g.f4();  // the game read: the inside pair at the tick that follows
    const int startCaptures = g.fake.captures + 1;  // and the look again before the first pair
    const double start = g.fake.clockMs;
    g.fake.advance(30);
    ASSERT_EQ(g.fake.clicks.size(), 2u);
    g.fake.mouse(HandInput::Kind::motion, 700, 500);
    g.fake.advance(500);
    EXPECT_EQ(g.fake.clicks.size(), 2u);
    EXPECT_EQ(g.fake.caption, handCaption);
    EXPECT_EQ(g.fake.captures, startCaptures);  // the reading before the trial waits too
    // The mouse still for a second since the motion; the wake-ups look every 100 ms meanwhile.
    g.fake.advance(start + 30 + 1000 - g.fake.clockMs - 1);
    EXPECT_EQ(g.clicksOn(19, 1), 0);
    g.fake.advance(120);
    ASSERT_EQ(g.clicksOn(19, 1), 1);
    EXPECT_EQ(g.fake.captures, startCaptures + 1);  // the reading before the trial
    // The reading after the trial, only 300 ms after its last click.
    const double trialAt = g.fake.clicks.back().timeMs;
    g.fake.advance(trialAt + 299 - g.fake.clockMs);
    EXPECT_EQ(g.fake.captures, startCaptures + 1);
    g.fake.advance(40);
    EXPECT_EQ(g.fake.captures, startCaptures + 2);
}
