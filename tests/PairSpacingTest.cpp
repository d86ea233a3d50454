// The spacing a game busy after each join needs, from what readings showed of the pairs.
#include "control/PairSpacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shown {
    std::int64_t atMs;
    bool taken;
};

// Feeds the pairs to the spacing as one reading showed them; the pairs' cells do not matter.
void read(PairSpacing& spacing, std::int64_t& lastJoin, const std::vector<Shown>& pairs) {
    std::vector<ClickedPair> clicked;
    std::vector<bool> taken;
    for (const Shown& p : pairs) {
        clicked.push_back({{1, 2}, p.atMs, 0});
        taken.push_back(p.taken);
    }
    learnSpacing(spacing, lastJoin, clicked, taken);
}

std::vector<Shown> every30(std::int64_t from, int count, bool taken) {
    std::vector<Shown> out;
    for (int i = 0; i < count; ++i) out.push_back({from + 30 * i, taken});
    return out;
}

}  // namespace

TEST(PairSpacing, WhatTheReadingsShow) {
    struct Case {
        const char* what;
        std::vector<Shown> pairs;
        std::int64_t lastJoin;
        std::int64_t spacing;
    };
    // A game busy 400 ms after each join, played at 30 ms a pair: a join at 0, every pair
    // up to 390 ms lost, the one at 420 taken.
    std::vector<Shown> busy{{0, true}};
    for (Shown s : every30(30, 13, false)) busy.push_back(s);
    busy.push_back({420, true});
    const Case cases[] = {
        {"lost in a row after a join, then taken: no later than the pair taken needed", busy, -1, 420},
        {"one pair lost alone: the game's own loss", {{0, true}, {30, false}, {60, true}, {90, true}}, -1, 0},
        {"lost to the end: just past the last", {{0, true}, {30, false}, {60, false}, {90, false}}, -1, 140},
        {"lost with no join known (right after F4): nothing learned", every30(0, 5, false), -1, 0},
        {"every pair taken: nothing to space", every30(0, 10, true), -1, 0},
    };
    for (const Case& c : cases) {
        PairSpacing spacing;
        std::int64_t lastJoin = c.lastJoin;
        read(spacing, lastJoin, c.pairs);
        EXPECT_EQ(spacing.ms, c.spacing) << c.what;
    }
}

// Eight pairs taken in a row narrow the spacing by an eighth; a pair lost within the busy
// time of a join brings it back.
TEST(PairSpacing, NarrowsWhileTheGameTakesEveryPairAndComesBack) {
    PairSpacing spacing;
    std::int64_t lastJoin = -1;
    std::vector<Shown> busy{{0, true}};
    for (Shown s : every30(30, 13, false)) busy.push_back(s);
    busy.push_back({420, true});
    read(spacing, lastJoin, busy);
    ASSERT_EQ(spacing.ms, 420);
    std::vector<Shown> spaced;
    for (int i = 1; i <= 8; ++i) spaced.push_back({420 + 420 * i, true});
    read(spacing, lastJoin, spaced);
    EXPECT_EQ(spacing.ms, 420 - 420 / 8);
    read(spacing, lastJoin, {{lastJoin + 380, false}});
    EXPECT_EQ(spacing.ms, 420);
}
