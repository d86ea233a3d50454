#include "control/ReadAgain.h"

#include "control/AppState.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"

bool mayHavePartedFromGame(const GameReading& reading) { return reading.pairsSinceReading > 0; }

bool gameHasSettled(const GameReading& reading, std::int64_t nowMs) {
    return nowMs - reading.lastPairMs >= readAgainAfterMs;
}

bool readGameAgain(AppState& state) {
    state.reading.pairsSinceReading = 0;
    state.reading.screenImage.clear();
    state.reading.screenImage.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    // No picture: nothing to compare, and nothing to learn a blank from.
    if (state.reading.screenImage.bitDepth() < 0) return false;
    Board reading;
    std::int32_t kinds = 0;
    classifyCapture(state.reading.screenImage, state.reading.blankPattern, kinds, reading);
    switch (compareReadings(state.reading.board, reading, state.reading.blankPattern)) {
    case Reading::furtherOn:
        state.reading.unchangedReadings = 0;
        break;
    case Reading::unchanged:
        if (!state.reading.readWhileClicking || state.reading.unchangedReadings >= unchangedReadingsAllowed) return false;
        ++state.reading.unchangedReadings;
        break;
    case Reading::other:
        return false;
    }
    state.reading.readWhileClicking = true;
    state.reading.board = std::move(reading);
    state.reading.kindCounter = kinds;
    return true;
}
