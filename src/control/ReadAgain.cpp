#include "control/ReadAgain.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "control/AppState.h"
#include "control/PairSpacing.h"
#include "control/ReadGame.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"
#include "screen/TileMotion.h"

namespace {
bool sameImages(const Board& a, const Board& b) {
    for (std::int32_t n = 1; n <= Board::cellCount; ++n)
        if (a.cellAt(n).image != b.cellAt(n).image) return false;
    return true;
}

bool anyDrawnOver(const Board& board, const ByteBuffer& blank) {
    for (std::int32_t n = 1; n <= Board::cellCount; ++n)
        if (drawnOverBlank(board.cellAt(n).image, blank)) return true;
    return false;
}

// One reading while clicking, as it is judged.
struct Look {
    Board board;
    std::int32_t kinds = 0;
    std::int32_t selected = 0;
    std::vector<std::int32_t> provisional;  // cells given a kind of their own for now
};

// A cell given a kind of its own for now that shows the same picture again, a while later:
// it takes the kind its picture has.
bool confirmed(const AppState& state, const Look& look, std::int32_t n) {
    const BetweenReadings& b = state.between;
    return std::find(b.provisional.begin(), b.provisional.end(), n) != b.provisional.end() &&
           state.reading.board.cellAt(n).image == look.board.cellAt(n).image &&
           state.platform->nowMs() - b.provisionalAtMs >= provisionalForMs;
}

bool anyConfirmed(const AppState& state, const Look& look) {
    for (std::int32_t n : state.between.provisional)
        if (confirmed(state, look, n)) return true;
    return false;
}

// Tiles that the model does not explain. On a cell that held none (a patch drawn over the
// board) a kind of its own, never paired. On a cell that held a tile (a hint's frame, a
// mark, a tile caught in its removal), or anywhere in a game that moves its tiles, a kind
// of its own for now; once a capture a while later shows the same picture there, the kind
// its picture has.
void kindsOfUnexplained(const AppState& state, Look& look, const std::vector<std::int32_t>& unexplained,
                        const ByteBuffer& blank) {
    for (std::int32_t n : unexplained) {
        // Where the game moves its tiles, one may have moved there: read again too.
        if (state.between.motion != Motion::moves && showsNoTile(state.reading.board.cellAt(n).image, blank)) {
            look.board.cellAt(n).kind = ++look.kinds;
        } else if (!confirmed(state, look, n)) {
            look.board.cellAt(n).kind = ++look.kinds;
            look.provisional.push_back(n);
        }
    }
}

std::int32_t tilesShown(const Board& board, const ByteBuffer& blank) {
    std::int32_t tiles = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) tiles += !showsNoTile(board.cellAt(n).image, blank);
    return tiles;
}

// Whether the game took the pair: both its cells show no tile, or (where the game moves its
// tiles) two tiles fewer show.
bool pairTaken(const Board& model, const Board& now, const ByteBuffer& blank, const CellPoint (&pair)[2]) {
    auto empty = [&](CellPoint c) { return showsNoTile(now.cellAt(cellNumber(c.x, c.y)).image, blank); };
    return (empty(pair[0]) && empty(pair[1])) || tilesShown(now, blank) == tilesShown(model, blank) - 2;
}

// What the pairs clicked since the last reading taught: whether the game moves its tiles,
// and the spacing its pairs need. True when the spacing grew: the pairs were lost to a busy
// game. `movedReading`: the reading was taken as the tiles less
// the one pair, moved.
bool learnFromPairs(AppState& state, const Look& look, const ByteBuffer& blank, bool movedReading) {
    BetweenReadings& b = state.between;
    const Board& model = state.reading.board;
    if (b.clicked.empty()) return false;
    // One pair: taken when two tiles fewer show, wherever the others went. More (a still
    // game): taken when both its cells show none.
    std::vector<bool> taken;
    if (b.clicked.size() == 1) {
        taken.push_back(movedReading || tilesShown(look.board, blank) == tilesShown(model, blank) - 2);
    } else {
        for (const ClickedPair& p : b.clicked)
            taken.push_back(showsNoTile(look.board.cellAt(p.cells[0]).image, blank) &&
                            showsNoTile(look.board.cellAt(p.cells[1]).image, blank));
    }
    const std::int64_t spacedBefore = state.learned.spacing.ms;
    learnSpacing(state.learned.spacing, b.lastJoinMs, b.clicked, taken);
    if (b.motion == Motion::unknown && b.clicked.size() == 1) {
        switch (whatThePairShowed(model, look.board, blank, b.clicked[0].cells)) {
        case PairShowed::notTaken:
            break;
        case PairShowed::moved:
            b.motion = Motion::moves;
            break;
        case PairShowed::still:
            b.stillSides |= b.clicked[0].sides;
            if (b.stillSides == everySide) b.motion = Motion::still;
            break;
        }
    } else if (b.motion != Motion::moves) {
        // Pairs played from the model that moved tiles after all: read after every pair.
        // Where nothing moved, each pair taken showed its sides still.
        bool clicked[Board::cellCount + 1]{};
        for (const ClickedPair& p : b.clicked) clicked[p.cells[0]] = clicked[p.cells[1]] = true;
        if (tilesLeftTheirCells(model, look.board, blank, clicked)) {
            b.motion = Motion::moves;
        } else if (b.motion == Motion::unknown) {
            for (std::size_t i = 0; i < b.clicked.size(); ++i)
                if (taken[i]) b.stillSides |= b.clicked[i].sides;
            if (b.stillSides == everySide) b.motion = Motion::still;
        }
    }
    return state.learned.spacing.ms > spacedBefore;
}

// A join still being drawn: a line over empty cells (its path), or a cell of a pair clicked
// since the last reading showing a picture that none of the model's tiles has (the path
// over the tile, the tile fading).
bool joinBeingDrawn(const AppState& state, const Look& look, const ByteBuffer& blank) {
    if (anyDrawnOver(look.board, blank)) return true;
    const Board& model = state.reading.board;
    for (const ClickedPair& p : state.between.clicked)
        for (std::int32_t n : p.cells) {
            const ByteBuffer& shown = look.board.cellAt(n).image;
            if (showsNoTile(shown, blank)) continue;
            bool known = false;
            for (std::int32_t m = 1; m <= Board::cellCount && !known; ++m) known = model.cellAt(m).image == shown;
            if (!known) return true;
        }
    return false;
}

// The reading becomes the model, as a reading taken while clicking.
void take(AppState& state, Look& look) {
    BetweenReadings& b = state.between;
    state.reading.board = std::move(look.board);
    state.reading.kindCounter = look.kinds;
    b.readWhileClicking = true;
    b.pairsSinceReading = 0;
    b.clicked.clear();
    b.motionCheck = false;
    b.pairsBeforeReading = -1;
    b.lastLookSet = false;
    b.selected = look.selected;
    b.selectedAtMs = state.platform->nowMs();
    b.provisional = std::move(look.provisional);
    b.provisionalAtMs = state.platform->nowMs();
}

// The game took a pair: the board it was read from was the game's board.
void confirmBlank(AppState& state) {
    if (state.reading.blankPattern.empty()) state.reading.blankPattern = std::move(state.between.pendingBlank);
}
}  // namespace

ReadAgain readGameAgain(AppState& state) {
    GameReading& read = state.reading;
    BetweenReadings& b = state.between;
    // No picture: nothing to compare, and nothing to learn a blank from.
    if (!captureAgain(state)) return ReadAgain::noPicture;
    const bool blankConfirmed = !read.blankPattern.empty();
    ByteBuffer& blank = blankConfirmed ? read.blankPattern : b.pendingBlank;
    Look look;
    classifyCapture(read.screenImage, blank, look.kinds, look.board);
    look.selected = selectedTile(read.board, look.board, read.lastPair, blank, look.kinds);
    // After a look that was not taken, one is judged only once the game has shown the same
    // for as long as the looks at a game that cannot be taken are apart: nothing half-drawn
    // is taken, however soon the game is looked at again.
    const std::int64_t now = state.platform->nowMs();
    const bool agrees = b.lastLookSet && sameImages(b.lastLook, look.board);
    if (b.lastLookSet && (!agrees || now - b.stillSinceMs < lookEveryMs)) {
        if (!agrees) {
            b.lastLook = std::move(look.board);
            b.stillSinceMs = now;
        }
        return ReadAgain::drawing;
    }
    if (b.phase == Phase::judging) b.trialTaken = pairTaken(read.board, look.board, blank, b.trial);
    if (b.lookedMs < joinDrawnWithinMs && joinBeingDrawn(state, look, blank)) {
        if (!agrees) b.stillSinceMs = now;
        b.lastLook = std::move(look.board);
        b.lastLookSet = true;
        return ReadAgain::drawing;
    }
    std::vector<std::int32_t> unexplained;
    const Reading reading = compareReadings(read.board, look.board, blank, &unexplained);
    // Where the game moves its tiles (or may: a pair with tiles on a side not shown still
    // called for this reading): the tiles less pairs clicked since, wherever they went,
    // unless their cells alone explain them as well. Not when the model ran out in a game
    // not known to move: a smaller round of the same pictures is no game further on.
    std::vector<std::int32_t> clickedCells;
    for (const ClickedPair& p : b.clicked) clickedCells.insert(clickedCells.end(), {p.cells[0], p.cells[1]});
    if (std::vector<std::int32_t> beyond;
        ((b.motion == Motion::moves && !b.clicked.empty()) || (b.motion == Motion::unknown && b.motionCheck)) &&
        reading != Reading::unchanged &&
        tilesLessPairsMoved(read.board, look.board, blank, clickedCells, &beyond) &&
        (reading != Reading::furtherOn || beyond.size() < unexplained.size())) {
        learnFromPairs(state, look, blank, true);
        kindsOfUnexplained(state, look, beyond, blank);
        b.unchangedReadings = 0;
        take(state, look);
        if (!blankConfirmed) confirmBlank(state);
        return ReadAgain::furtherOn;
    }
    switch (reading) {
    case Reading::furtherOn:
        learnFromPairs(state, look, blank, false);
        kindsOfUnexplained(state, look, unexplained, blank);
        b.unchangedReadings = 0;
        take(state, look);
        if (!blankConfirmed) confirmBlank(state);
        return ReadAgain::furtherOn;
    case Reading::unchanged:
        if (b.phase == Phase::judging || anyConfirmed(state, look)) {
            // The trial pair is still there: that is the verdict. Or pictures read again
            // take their kinds.
            take(state, look);
            return ReadAgain::unchanged;
        }
        // Pairs lost to a busy game, now spaced: no count against the game.
        if (learnFromPairs(state, look, blank, false)) b.unchangedReadings = 0;
        if (b.pairsSinceReading > 0 && (b.readWhileClicking || look.selected != 0) &&
            b.unchangedReadings < unchangedReadingsAllowed) {
            ++b.unchangedReadings;
            take(state, look);
            b.pairsBeforeReading = pairsAfterUnchangedReading;
            return ReadAgain::unchanged;
        }
        // Unchanged since F4's own reading: a game still busy after the person's own join
        // takes the pairs a second later; one that ignores the tool is given up on.
        if (b.pairsSinceReading > 0 && !b.readWhileClicking && !b.retriedAfterF4) {
            b.retriedAfterF4 = true;
            take(state, look);
            b.readWhileClicking = false;
            b.pairsBeforeReading = pairsAfterUnchangedReading;
            b.nextPairMs = state.platform->nowMs() + retryAfterF4Ms;
            return ReadAgain::unchanged;
        }
        b.lastLookSet = false;  // the game shows the model: settled, nothing to wait for
        return ReadAgain::refused;
    case Reading::other:
        if (sameTilesRearranged(read.board, look.board, blank)) {
            b.unchangedReadings = 0;
            take(state, look);
            return ReadAgain::rearranged;
        }
        break;
    }
    // Something drawn over the board, or pictures the model cannot explain on its tiles:
    // the game may still be drawing.
    bool drawing = anyDrawnOver(look.board, blank);
    for (std::int32_t n : unexplained) drawing = drawing || !showsNoTile(read.board.cellAt(n).image, blank);
    if (!agrees) b.stillSinceMs = now;
    b.lastLook = std::move(look.board);
    b.lastLookSet = true;
    return drawing ? ReadAgain::drawing : ReadAgain::refused;
}
