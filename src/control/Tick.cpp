#include "control/Tick.h"

#include "board/LinkSearch.h"
#include "board/PairSearch.h"
#include "control/AppState.h"
#include "control/BetweenReadings.h"
#include "control/Clicks.h"
#include "control/GameView.h"
#include "control/LearnRule.h"
#include "control/Pause.h"
#include "control/ReadGame.h"
#include "screen/TileClassifier.h"

namespace {

// Games may let go of a selected tile by themselves after a while. A selection read a while
// ago is looked at again before a click relies on it: its cell must still show a picture
// other than the tile's own.
void refreshSelection(AppState& state) {
    BetweenReadings& b = state.between;
    const std::int64_t now = state.platform->nowMs();
    if (b.selected == 0 || now - b.selectedAtMs <= selectionFreshMs) return;
    const bool captured = captureAgain(state);
    ByteBuffer blank = state.reading.blankPattern;
    std::int32_t kinds = 0;
    Board look;
    classifyCapture(state.reading.screenImage, blank, kinds, look);
    const ByteBuffer& shown = look.cellAt(b.selected).image;
    if (captured && shown != state.reading.board.cellAt(b.selected).image && !showsNoTile(shown, blank))
        b.selectedAtMs = now;
    else
        b.selected = 0;  // let go, or nothing to tell: no click relies on it
}

CellPoint pointOf(std::int32_t n) { return {(n - 1) % Board::columns + 1, (n - 1) / Board::columns + 1}; }

// Clicks the pair unless the game cannot take it now, the person first. A tile that the
// game shows selected is not clicked again: that would let it go. False when nothing was
// clicked; the pair stays on the Board and a later tick tries again.
bool clickGamePair(AppState& state, CellPoint a, CellPoint b) {
    if (!personLeavesMouse(state) || !gameAllows(state, lookAtGame(state, a, b))) return false;
    refreshSelection(state);
    // The clicks go where the look found the game, not to points placed anew.
    const ScreenPoint(&at)[2] = state.game.places;
    const std::int32_t selected = state.between.selected;
    auto bothClicks = [&] {
        // Without the first click the second would only pick a tile of its own.
        if (!clickAt(state, at[0])) return false;
        state.platform->sleepMs(pairPauseMs);
        return clickAt(state, at[1]);
    };
    const bool clicked = selected == cellNumber(a.x, a.y)   ? clickAt(state, at[1])
                         : selected == cellNumber(b.x, b.y) ? clickAt(state, at[0])
                                                            : bothClicks();
    if (!clicked) {
        setPause(state, PauseReason::inputRefused);
        return false;
    }
    setPause(state, PauseReason::none);
    state.reading.lastPair[0] = cellNumber(a.x, a.y);
    state.reading.lastPair[1] = cellNumber(b.x, b.y);
    return true;
}

// A tile the game shows selected that the model pairs with nothing now. A click on a tile
// of its kind could join the two by a path the model does not see (through a tile whose
// click was lost, or round the outside): it is let go first.
bool selectedWithoutPair(const AppState& state) {
    const std::int32_t s = state.between.selected;
    if (s == 0) return false;
    CellPoint a{}, b{};
    const bool pairedFirst = state.between.pairsBeforeReading != 0 && nextPair(state, a, b) &&
                             (cellNumber(a.x, a.y) == s || cellNumber(b.x, b.y) == s);
    return !pairedFirst;
}

// One click on the selected tile lets it go, with the same look and pauses as a pair.
void letGoOfSelected(AppState& state) {
    const CellPoint tile = pointOf(state.between.selected);
    if (!personLeavesMouse(state) || !gameAllows(state, lookAtGame(state, tile, tile))) return;
    refreshSelection(state);
    if (state.between.selected == 0) return;  // the game let go of it already
    if (!clickAt(state, state.game.places[0])) {
        setPause(state, PauseReason::inputRefused);
        return;
    }
    setPause(state, PauseReason::none);
    state.between.selected = 0;
}

}  // namespace

bool nextPair(const AppState& state, CellPoint& first, CellPoint& second) {
    const Board& board = state.reading.board;
    const LinkRule rule = state.learned.link;
    if (const std::int32_t s = state.between.selected; s != 0 && board.cellAt(s).kind != 0) {
        for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
            if (n == s || board.cellAt(n).kind != board.cellAt(s).kind) continue;
            if (canLink(board, pointOf(s), pointOf(n), rule)) {
                first = pointOf(s);
                second = pointOf(n);
                return true;
            }
        }
    }
    return findPair(board, first, second, rule);
}

bool somethingToClick(const AppState& state) {
    CellPoint a{}, b{};
    if (state.between.pairsBeforeReading != 0 && nextPair(state, a, b)) return true;
    return state.between.pairsSinceReading == 0 && trialPair(state, a, b);
}

void onTick(AppState& state) {
    BetweenReadings& between = state.between;
    // The other phases wait for the game, on the wake-up timer: nothing to click meanwhile.
    if (between.phase != Phase::playing) return;
    // A game busy after each join, or one given a second after F4: no pair before its time.
    if (state.platform->nowMs() < between.nextPairMs) return;
    if (!startStillHolds(state)) return;
    if (selectedWithoutPair(state)) {
        letGoOfSelected(state);
        return;
    }
    CellPoint a{}, b{};
    // After the pair that follows an unchanged reading, nothing more before the game was read.
    if (between.pairsBeforeReading != 0 && nextPair(state, a, b)) {
        if (!clickGamePair(state, a, b)) return;
        // Marked removed once the clicks went in, whether or not the game took them: when
        // the model runs out, the game is read again.
        state.reading.board.cellAt(cellNumber(a.x, a.y)).kind = 0;
        state.reading.board.cellAt(cellNumber(b.x, b.y)).kind = 0;
        pairClicked(state, a, b);
        return;
    }
    // The moment to learn whether the game joins pairs round the outside. The trial pair
    // stays in the model until a reading shows it gone.
    if (between.pairsSinceReading == 0 && trialPair(state, a, b)) {
        if (clickGamePair(state, a, b)) trialClicked(state, a, b);
        return;
    }
    modelRanOut(state);
}
