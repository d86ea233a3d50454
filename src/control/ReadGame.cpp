#include "control/ReadGame.h"

#include <utility>

#include "board/PairSearch.h"
#include "control/AppState.h"
#include "control/GameView.h"
#include "screen/GameGeometry.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"

void captureTarget(AppState& state) {
    state.game.targetWindow = state.platform->findWindow(game::windowCaption);
    // The old picture goes first: it is replaced in any case, and it need not share
    // memory with the new capture's bytes.
    state.reading.screenImage.clear();
    // Only a game that shows its board is read. A picture of the whole screen, of a
    // minimised or hidden window, or of a window over the board would only teach the
    // classifier tiles and a "blank" from whatever it shows. A game with higher rights is
    // not played, so it is not read either.
    state.game.reach = reachGame(state);
    if (state.game.reach == GameReach::readable)
        state.reading.screenImage.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    state.reading.kindCounter = 0;
}

void classifyBoard(GameReading& reading) {
    classifyCapture(reading.screenImage, reading.blankPattern, reading.kindCounter, reading.board);
}

void takeF4Reading(AppState& state) {
    GameReading& reading = state.reading;
    endRun(state);
    if (reading.screenImage.bitDepth() < 0) return;
    const bool blankConfirmed = !reading.blankPattern.empty();
    ByteBuffer& blank = blankConfirmed ? reading.blankPattern : state.between.pendingBlank;
    Board next;
    classifyCapture(reading.screenImage, blank, reading.kindCounter, next);
    // With the blank known, a flat picture of another colour is a background that is not
    // the board's (a lobby, a result screen): no tile is there to click.
    if (blankConfirmed)
        for (std::int32_t n = 1; n <= Board::cellCount; ++n)
            if (next.cellAt(n).kind != 0 && flatPicture(next.cellAt(n).image)) next.cellAt(n).kind = 0;
    state.between.selected = selectedTile(reading.board, next, reading.lastPair, blank, reading.kindCounter);
    reading.board = std::move(next);
    CellPoint a{}, b{};
    if (!blankConfirmed && findPair(reading.board, a, b, LinkRule::ring))
        reading.blankPattern = std::move(state.between.pendingBlank);
}
