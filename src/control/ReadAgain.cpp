#include "control/ReadAgain.h"

#include <utility>
#include <vector>

#include "control/AppState.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"

namespace {
bool sameImages(const Board& a, const Board& b) {
    for (std::int32_t n = 1; n <= Board::cellCount; ++n)
        if (a.cellAt(n).image != b.cellAt(n).image) return false;
    return true;
}

// The reading becomes the model, as a reading taken while clicking.
void take(AppState& state, Board& reading, std::int32_t kinds, std::int32_t selected) {
    BetweenReadings& b = state.between;
    state.reading.board = std::move(reading);
    state.reading.kindCounter = kinds;
    b.readWhileClicking = true;
    b.pairsSinceReading = 0;
    b.pairsBeforeReading = -1;
    b.lastLookSet = false;
    b.selected = selected;
}
}  // namespace

ReadAgain readGameAgain(AppState& state) {
    GameReading& read = state.reading;
    BetweenReadings& b = state.between;
    read.screenImage.clear();
    read.screenImage.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    // No picture: nothing to compare, and nothing to learn a blank from.
    if (read.screenImage.bitDepth() < 0) return ReadAgain::noPicture;
    const bool blankConfirmed = !read.blankPattern.empty();
    ByteBuffer& blank = blankConfirmed ? read.blankPattern : b.pendingBlank;
    Board reading;
    std::int32_t kinds = 0;
    classifyCapture(read.screenImage, blank, kinds, reading);
    const std::int32_t selected = selectedTile(read.board, reading, read.lastPair, blank, kinds);
    if (b.lastLookSet && !sameImages(b.lastLook, reading)) {
        b.lastLook = std::move(reading);  // still changing: judged once it has settled
        return ReadAgain::refused;
    }
    std::vector<std::int32_t> unexplained;
    switch (compareReadings(read.board, reading, blank, &unexplained)) {
    case Reading::furtherOn:
        // An unexplained tile never pairs: a kind of its own, until a later reading shows it.
        for (std::int32_t n : unexplained) reading.cellAt(n).kind = ++kinds;
        b.unchangedReadings = 0;
        take(state, reading, kinds, selected);
        // The game took a pair: the board it was read from was the game's board.
        if (!blankConfirmed) read.blankPattern = std::move(b.pendingBlank);
        return ReadAgain::furtherOn;
    case Reading::unchanged:
        if (b.phase == Phase::judging) {  // the trial pair is still there: that is the verdict
            take(state, reading, kinds, selected);
            return ReadAgain::unchanged;
        }
        // Unchanged since F4's own reading may be a new round of the same tiles; not when
        // it shows the tool's own click as the game's selection.
        if (b.pairsSinceReading > 0 && (b.readWhileClicking || selected != 0) &&
            b.unchangedReadings < unchangedReadingsAllowed) {
            ++b.unchangedReadings;
            take(state, reading, kinds, selected);
            b.pairsBeforeReading = pairsAfterUnchangedReading;
            return ReadAgain::unchanged;
        }
        b.lastLookSet = false;  // the game shows the model: settled, nothing to wait for
        return ReadAgain::refused;
    case Reading::other:
        if (sameTilesRearranged(read.board, reading, blank)) {
            b.unchangedReadings = 0;
            take(state, reading, kinds, selected);
            return ReadAgain::rearranged;
        }
        break;
    }
    b.lastLook = std::move(reading);
    b.lastLookSet = true;
    return ReadAgain::refused;
}
