#include "screen/Capture.h"

#include "AppState.h"
#include "autoplay/GameView.h"
#include "platform/GameGeometry.h"

void captureTarget(AppState& state) {
    state.targetWindow = state.platform->findWindow(game::windowCaption);
    // The old picture goes first: it is replaced in any case, and it need not share
    // memory with the new capture's bytes.
    state.screenImage.clear();
    // Only a game that shows its board is read. A picture of the whole screen, or of a
    // minimised or hidden window, would only teach the classifier a "blank" tile from
    // whatever it shows, and that blank is kept for the rest of the run. A game with
    // higher rights is not played, so it is not read either.
    if (reachGame(*state.platform, state.targetWindow) == GameReach::readable)
        state.screenImage.loadBmp(state.platform->captureWindowImage(state.targetWindow));
    state.kindCounter = 0;
}
