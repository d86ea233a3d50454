#include "control/Clicks.h"

#include "control/AppState.h"
#include "control/HandWatch.h"
#include "screen/GameGeometry.h"

ScreenPoint clickPoint(const GameWindow& window, CellPoint cell) {
    return {window.targetRect.left + game::clickX(cell.x), window.targetRect.top + game::clickY(cell.y)};
}

bool clickTile(AppState& state, CellPoint cell) {
    const ScreenPoint p = clickPoint(state.game, cell);
    if (!state.platform->leftClickAt(p.x, p.y)) return false;
    const ScreenPoint left = state.platform->pointerAfterClick(p);
    noteOwnClick(state.run.hand, left.x, left.y, state.platform->nowMs());
    return true;
}

bool clickPair(AppState& state, CellPoint first, CellPoint second) {
    // Without the first click the second would only pick a tile of its own.
    if (!clickTile(state, first)) return false;
    state.platform->sleepMs(pairPauseMs);
    return clickTile(state, second);
}
