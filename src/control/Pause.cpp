#include "control/Pause.h"

#include "control/AppState.h"

const char* pauseCaption(PauseReason reason) {
    for (const PauseCaption& p : pauseCaptions)
        if (p.reason == reason) return p.caption;
    return pauseCaptions[0].caption;
}

void setPause(AppState& state, PauseReason reason) {
    if (reason == PauseReason::none && !state.run.hand.watching) reason = PauseReason::unwatched;
    if (state.run.pause == reason) return;
    state.run.pause = reason;
    state.controls->setCaption(pauseCaption(reason));
}

void clearPause(AppState& state, const char* caption) {
    state.run.pause = PauseReason::none;
    state.controls->setCaption(caption);
}
