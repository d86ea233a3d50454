#include "control/ReadAgain.h"

#include <utility>
#include <vector>

#include "control/AppState.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"

bool mayHavePartedFromGame(const GameReading& reading) { return reading.pairsSinceReading > 0; }

bool gameHasSettled(const GameReading& reading, std::int64_t nowMs) {
    return nowMs - reading.lastPairMs >= readAgainAfterMs;
}

bool captureReading(AppState& state, Board& reading, std::int32_t& kinds) {
    GameReading& read = state.reading;
    read.screenImage.clear();
    read.screenImage.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    // No picture: nothing to compare, and nothing to learn a blank from.
    if (read.screenImage.bitDepth() < 0) return false;
    kinds = 0;
    classifyCapture(read.screenImage, read.blankPattern, kinds, reading);
    return true;
}

void takeReading(AppState& state, Board& reading, std::int32_t kinds) {
    GameReading& read = state.reading;
    read.readWhileClicking = true;
    read.board = std::move(reading);
    read.kindCounter = kinds;
    read.pairsSinceReading = 0;
    read.pairsBeforeReading = -1;
    read.stuckSinceMs = -1;
}

ReadAgain readGameAgain(AppState& state) {
    GameReading& read = state.reading;
    Board reading;
    std::int32_t kinds = 0;
    if (!captureReading(state, reading, kinds)) return ReadAgain::noPicture;
    read.pairsSinceReading = 0;
    std::vector<std::int32_t> unexplained;
    switch (compareReadings(read.board, reading, read.blankPattern, &unexplained)) {
    case Reading::furtherOn:
        read.unchangedReadings = 0;
        // An unexplained tile never pairs: a kind of its own, until a later reading shows it.
        for (std::int32_t n : unexplained) reading.cellAt(n).kind = ++kinds;
        takeReading(state, reading, kinds);
        return ReadAgain::taken;
    case Reading::unchanged:
        if (!read.readWhileClicking || read.unchangedReadings >= unchangedReadingsAllowed) return ReadAgain::refused;
        ++read.unchangedReadings;
        takeReading(state, reading, kinds);
        read.pairsBeforeReading = pairsAfterUnchangedReading;
        return ReadAgain::taken;
    case Reading::other:
        break;
    }
    return ReadAgain::refused;
}
