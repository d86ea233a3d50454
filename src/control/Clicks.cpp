/*
 * Turns board cells into left clicks on the game window and notes each click that went in with the
 * hand watch, so that the pointer motion it causes is not taken for the person's.
 */
#include "control/Clicks.h"

#include "control/AppState.h"
#include "control/HandWatch.h"
#include "screen/GameGeometry.h"

ScreenPoint clickPoint(const GameWindow& window, CellPoint cell) {
    return {window.targetRect.left + game::clickX(cell.x), window.targetRect.top + game::clickY(cell.y)};
}

bool clickAt(AppState& state, ScreenPoint place) {
    if (!state.platform->leftClickAt(place.x, place.y)) return false;
    // The echo check compares coordinates exactly, so what is noted is where the pointer ended up,
    // not the place asked for.
    const ScreenPoint left = state.platform->pointerAfterClick(place);
    noteOwnClick(state.run.hand, left.x, left.y, state.platform->nowMs());
    return true;
}

bool clickTile(AppState& state, CellPoint cell) {
    ScreenPoint place;
    if (!state.platform->clickPlace(state.game.targetWindow, clickPoint(state.game, cell), place)) return false;
    return clickAt(state, place);
}

bool clickPair(AppState& state, CellPoint first, CellPoint second) {
    // Without the first click the second would only pick a tile of its own.
    if (!clickTile(state, first)) return false;
    state.platform->sleepMs(pairPauseMs);
    return clickTile(state, second);
}
