#include "autoplay/Clicks.h"

#include "AppState.h"
#include "autoplay/HandWatch.h"
#include "platform/GameGeometry.h"

ScreenPoint clickPoint(const AppState& state, CellPoint cell) {
    return {state.targetRect.left + game::clickX(cell.x), state.targetRect.top + game::clickY(cell.y)};
}

bool clickTile(AppState& state, CellPoint cell) {
    const ScreenPoint p = clickPoint(state, cell);
    if (!state.platform->leftClickAt(p.x, p.y)) return false;
    noteOwnClick(state, p.x, p.y, state.platform->nowMs());
    return true;
}

bool clickPair(AppState& state, CellPoint first, CellPoint second) {
    // Without the first click the second would only pick a tile of its own.
    if (!clickTile(state, first)) return false;
    state.platform->sleepMs(pairPauseMs);
    return clickTile(state, second);
}
