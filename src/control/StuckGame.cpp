/*
 * Paces the looks at a game that is out of pairs and swaps in the model once its tiles have moved.
 * stuckWaitStep only keeps time in the GameReading; readRearranged captures and judges.
 */
#include "control/StuckGame.h"

#include "control/AppState.h"
#include "control/ReadAgain.h"
#include "screen/Readings.h"

namespace {
bool hasTiles(const Board& board) {
    for (std::int32_t n = 1; n <= Board::cellCount; ++n)
        if (board.cellAt(n).kind != 0) return true;
    return false;
}
}  // namespace

StuckWait stuckWaitStep(GameReading& reading, std::int64_t nowMs) {
    if (!hasTiles(reading.board)) return StuckWait::over;
    if (reading.stuckSinceMs < 0) {
        reading.stuckSinceMs = nowMs;
        // Both clocks start together: begun at 1000 ms, the first look can come at 1500, and past
        // 4000 the wait is over.
        reading.lastStuckLookMs = nowMs;
        return StuckWait::wait;
    }
    if (nowMs - reading.stuckSinceMs > stuckWaitMs) return StuckWait::over;
    if (nowMs - reading.lastStuckLookMs < stuckLookEveryMs) return StuckWait::wait;
    reading.lastStuckLookMs = nowMs;
    return StuckWait::look;
}

bool readRearranged(AppState& state) {
    Board reading;
    std::int32_t kinds = 0;
    if (!captureReading(state, reading, kinds)) return false;
    if (!sameTilesRearranged(state.reading.board, reading, state.reading.blankPattern)) return false;
    state.reading.unchangedReadings = 0;
    takeReading(state, reading, kinds);
    return true;
}
