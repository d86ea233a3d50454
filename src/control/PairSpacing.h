#pragma once
// Many games take no click for a while after each join: they draw it, move tiles, or are
// just busy. Clicked faster, the pairs right after each join are lost, and the game has to
// be read again and again. The tool learns the spacing its pairs need from what readings
// show of the pairs it clicked, and keeps it across F4 like the game's rule.
#include <cstdint>
#include <limits>
#include <vector>

#include "control/BetweenReadings.h"

// Spacing never grows beyond this: a game busier than that is played at its pace as read.
inline constexpr std::int64_t maxPairSpacingMs = 3000;
// Past the last pair lost after a join, the next pair comes this much later.
inline constexpr std::int64_t spacingMarginMs = 50;
// A busy game loses every pair for a while after a join: this many in a row at least. A
// pair lost alone may be a click the game lost for a reason of its own.
inline constexpr std::int32_t lostInARowForBusy = 2;
// This many pairs taken in a row narrow the spacing by an eighth: the game may have become
// less busy.
inline constexpr std::int32_t takenToNarrow = 8;

struct PairSpacing {
    std::int64_t ms = 0;      // the next pair no sooner than this after the last
    std::int64_t busyMs = 0;  // how long after a join the game was last seen to lose pairs
    // The shortest time after a join at which the game took a pair: never spaced wider.
    std::int64_t takenAfterMs = std::numeric_limits<std::int64_t>::max();
    // Pairs lost in a row since the last join, and how long after it the last of them came;
    // pairs taken in a row.
    std::int32_t lostInARow = 0;
    std::int64_t lastLostAfterMs = -1;
    std::int32_t takenInARow = 0;
};

// `taken[i]` says whether the game took clicked[i] (both tiles gone) or lost it (both still
// there); `lastJoinMs` is when the last pair taken was clicked (-1: none known), and moves on
// with the pairs taken. Pairs lost in a row right after a join show how long the game is
// busy: the spacing becomes just past the last of them, never more than a pair taken after
// a join needed. A pair lost within that time of a join after the spacing had narrowed
// brings it back.
void learnSpacing(PairSpacing& spacing, std::int64_t& lastJoinMs, const std::vector<ClickedPair>& clicked,
                  const std::vector<bool>& taken);
