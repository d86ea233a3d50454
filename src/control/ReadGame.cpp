#include "control/ReadGame.h"

#include "control/AppState.h"
#include "control/GameView.h"
#include "screen/GameGeometry.h"
#include "screen/TileClassifier.h"

void captureTarget(AppState& state) {
    state.game.targetWindow = state.platform->findWindow(game::windowCaption);
    // The old picture goes first: it is replaced in any case, and it need not share
    // memory with the new capture's bytes.
    state.reading.screenImage.clear();
    // Only a game that shows its board is read. A picture of the whole screen, or of a
    // minimised or hidden window, would only teach the classifier a "blank" tile from
    // whatever it shows, and that blank is kept for the rest of the run. A game with
    // higher rights is not played, so it is not read either.
    if (reachGame(*state.platform, state.game.targetWindow) == GameReach::readable)
        state.reading.screenImage.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    state.reading.kindCounter = 0;
}

void classifyBoard(GameReading& reading) {
    classifyCapture(reading.screenImage, reading.blankPattern, reading.kindCounter, reading.board);
    reading.pairsSinceReading = 0;
    reading.readWhileClicking = false;
    reading.unchangedReadings = 0;
    reading.stuckSinceMs = -1;
    reading.pairsBeforeReading = -1;
}
