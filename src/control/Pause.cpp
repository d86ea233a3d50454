/*
 * Keeps one stored pause reason and its caption in step; the two checks return true to go on, and
 * set the pause themselves when there is a reason to wait.
 */
#include "control/Pause.h"

#include "control/AppState.h"
#include "control/PointerCheck.h"
#include "control/StartStop.h"

const char* pauseCaption(PauseReason reason) {
    for (const PauseCaption& p : pauseCaptions)
        if (p.reason == reason) return p.caption;
    return pauseCaptions[0].caption;
}

void setPause(AppState& state, PauseReason reason) {
    // Swapped before the comparison, so that repeated calls with none match the stored unwatched
    // and leave the caption alone.
    if (reason == PauseReason::none && !state.run.hand.watching) reason = PauseReason::unwatched;
    if (state.run.pause == reason) return;
    state.run.pause = reason;
    state.controls->setCaption(pauseCaption(reason));
}

void clearPause(AppState& state, const char* caption) {
    // Written directly, so the caption appears even when the reason was none already.
    state.run.pause = PauseReason::none;
    state.controls->setCaption(caption);
}

bool personLeavesMouse(AppState& state) {
    const std::int64_t now = state.platform->nowMs();
    // Goes first: what it finds is written into the hand state that handAtMouse then reads.
    checkUnseenInput(state.run.hand, *state.platform, now);  // the watch's second witness
    if (!handAtMouse(state.run.hand, *state.platform, now)) return true;
    setPause(state, PauseReason::hand);
    return false;
}

bool gameAllows(AppState& state, GameView view) {
    switch (view) {
    case GameView::gone:
        stopAutoClick(state, text::gameNotFoundCaption);
        return false;
    case GameView::invisible:
        setPause(state, PauseReason::gameInvisible);
        return false;
    case GameView::covered:
        setPause(state, PauseReason::gameCovered);
        return false;
    case GameView::clickable:
        return true;
    }
    return false;
}
