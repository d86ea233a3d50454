#include "autoplay/ReadAgain.h"

#include <vector>

#include "AppState.h"
#include "screen/TileClassifier.h"

namespace {
struct Picture {
    const ByteBuffer* image;
    std::int32_t count;
};

Picture* find(std::vector<Picture>& pictures, const ByteBuffer& image) {
    for (Picture& p : pictures)
        if (*p.image == image) return &p;
    return nullptr;
}
}  // namespace

Reading compareReadings(const Board& previous, const Board& next, const ByteBuffer& blank) {
    bool unchanged = true;
    for (std::int32_t n = 1; n <= Board::cellCount && unchanged; ++n)
        unchanged = previous.cellAt(n).image == next.cellAt(n).image;
    if (unchanged) return Reading::unchanged;
    // Each picture of the previous reading with the number of cells that showed it.
    std::vector<Picture> pictures;
    std::int32_t previousTiles = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& image = previous.cellAt(n).image;
        if (image == blank) continue;
        ++previousTiles;
        if (Picture* p = find(pictures, image)) ++p->count;
        else pictures.push_back({&image, 1});
    }
    // Each tile of the new reading takes one of its picture's cells; what finds none is new.
    std::int32_t nextTiles = 0, newPictureCells = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& image = next.cellAt(n).image;
        if (image == blank) continue;
        ++nextTiles;
        Picture* p = find(pictures, image);
        if (p && p->count > 0) --p->count;
        else ++newPictureCells;
    }
    return nextTiles < previousTiles && newPictureCells <= newPictureCellsAllowed ? Reading::furtherOn
                                                                                : Reading::other;
}

bool mayHavePartedFromGame(const AppState& state) { return state.pairsSinceReading > 0; }

bool gameHasSettled(const AppState& state, std::int64_t nowMs) {
    return nowMs - state.lastPairMs >= readAgainAfterMs;
}

bool readGameAgain(AppState& state) {
    state.pairsSinceReading = 0;
    state.screenImage.clear();
    state.screenImage.loadBmp(state.platform->captureWindowImage(state.targetWindow));
    // No picture: nothing to compare, and nothing to learn a blank from.
    if (state.screenImage.bitDepth() < 0) return false;
    Board reading;
    std::int32_t kinds = 0;
    classifyCapture(state.screenImage, state.blankPattern, kinds, reading);
    switch (compareReadings(state.board, reading, state.blankPattern)) {
    case Reading::furtherOn:
        state.unchangedReadings = 0;
        break;
    case Reading::unchanged:
        if (!state.readWhileClicking || state.unchangedReadings >= unchangedReadingsAllowed) return false;
        ++state.unchangedReadings;
        break;
    case Reading::other:
        return false;
    }
    state.readWhileClicking = true;
    state.board = std::move(reading);
    state.kindCounter = kinds;
    return true;
}
