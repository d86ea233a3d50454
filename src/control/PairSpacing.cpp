/*
 * Measures each pair from the last one taken before it, and turns runs of losses and of takings
 * into a wider or narrower spacing.
 */
#include "control/PairSpacing.h"

#include <algorithm>

void learnSpacing(PairSpacing& spacing, std::int64_t& lastJoinMs, const std::vector<ClickedPair>& clicked,
                  const std::vector<bool>& taken) {
    auto busyFor = [&](std::int64_t ms) {
        spacing.busyMs = std::clamp(ms, std::int64_t{0}, maxPairSpacingMs);
        spacing.ms = std::max(spacing.ms, spacing.busyMs);
    };
    const std::size_t count = std::min(clicked.size(), taken.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t sinceJoin = lastJoinMs >= 0 ? clicked[i].atMs - lastJoinMs : -1;
        if (taken[i]) {
            if (sinceJoin >= 0) spacing.takenAfterMs = std::min(spacing.takenAfterMs, sinceJoin);
            // Lost at 200 and 400 ms after a join, then taken at 700: busy for min(700, 400 + 50)
            // = 450 ms.
            if (spacing.lostInARow >= lostInARowForBusy)
                busyFor(std::min(sinceJoin, spacing.lastLostAfterMs + spacingMarginMs));
            lastJoinMs = clicked[i].atMs;
            spacing.lostInARow = 0;
            if (++spacing.takenInARow >= takenToNarrow) {
                spacing.takenInARow = 0;
                // 800 becomes 700; below 8 ms nothing narrows.
                spacing.ms -= spacing.ms / 8;
            }
            continue;
        }
        spacing.takenInARow = 0;
        if (sinceJoin < 0) continue;  // no join known to be close to it
        ++spacing.lostInARow;
        spacing.lastLostAfterMs = sinceJoin;
        // busyMs does not narrow with ms, so one loss inside it is enough to restore the spacing.
        if (sinceJoin < spacing.busyMs) spacing.ms = std::max(spacing.ms, spacing.busyMs);
    }
    // Lost up to now: busy at least that long.
    if (spacing.lostInARow >= lostInARowForBusy)
        busyFor(std::max(spacing.busyMs, spacing.lastLostAfterMs + spacingMarginMs));
    // Last, so that the cap also holds for what busyFor raised.
    spacing.ms = std::min(spacing.ms, spacing.takenAfterMs);
}
