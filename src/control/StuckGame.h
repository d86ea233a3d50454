#pragma once
// A game whose tiles can no longer be joined rearranges them, and games of this kind
// animate that: a reading soon after the last click can come before it. So when a
// reading leaves tiles but no pair that the tool may click, the tool looks at the game
// again now and then for a while before it stops, and takes a reading that shows the
// same tiles rearranged among the same cells.
#include <cstdint>

struct AppState;

inline constexpr std::int64_t stuckLookEveryMs = 500;
inline constexpr std::int64_t stuckWaitMs = 3000;

struct GameReading;

enum class StuckWait {
    wait,  // not time to look yet
    look,  // time to look at the game again
    over,  // no tiles left, or stuckWaitMs without a rearrangement: stop
};

// One tick of the wait, on a model that is as read (no pair clicked since) and has no
// pair that the tool may click. The first such tick starts it.
StuckWait stuckWaitStep(GameReading& reading, std::int64_t nowMs);

// Reads the game as a reading while clicking does, and takes the reading when it shows
// the same tiles rearranged among the same cells. True when the Board was replaced.
bool readRearranged(AppState& state);
