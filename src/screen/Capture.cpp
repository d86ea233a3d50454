#include "screen/Capture.h"

#include "AppState.h"
#include "platform/GameGeometry.h"

void captureTarget(AppState& state) {
    state.targetWindow = state.platform->findWindow(game::windowCaption);
    // The old picture goes first: it is replaced in any case, and it need not share
    // memory with the new capture's bytes.
    state.screenImage.clear();
    // Without the game window there is nothing to read. A picture of the whole screen,
    // or of a minimised window, would only teach the classifier a "blank" tile from
    // whatever it shows, and that blank is kept for the rest of the run.
    if (state.targetWindow && !state.platform->isMinimised(state.targetWindow))
        state.screenImage.loadBmp(state.platform->captureWindowImage(state.targetWindow));
    state.kindCounter = 0;
}
