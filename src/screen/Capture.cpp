#include "screen/Capture.h"

#include "AppState.h"
#include "platform/GameGeometry.h"

void captureTarget(AppState& state) {
    state.targetWindow = state.platform->findWindow(game::windowCaption);
    // With no game window this captures the whole screen; the start refuses later.
    state.screenImage.loadBmp(state.platform->captureWindowImage(state.targetWindow));
    state.kindCounter = 0;
}
