#include "autoplay/Pause.h"

#include "AppState.h"

const char* pauseCaption(PauseReason reason) {
    for (const PauseCaption& p : pauseCaptions)
        if (p.reason == reason) return p.caption;
    return pauseCaptions[0].caption;
}

void setPause(AppState& state, PauseReason reason) {
    if (state.pause == reason) return;
    state.pause = reason;
    state.controls->setCaption(pauseCaption(reason));
}
