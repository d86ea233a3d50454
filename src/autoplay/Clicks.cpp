#include "autoplay/Clicks.h"

#include "AppState.h"
#include "platform/GameGeometry.h"

ScreenPoint clickPoint(const AppState& state, CellPoint cell) {
    return {state.targetRect.left + game::clickX(cell.x), state.targetRect.top + game::clickY(cell.y)};
}

void clickTile(AppState& state, CellPoint cell) {
    const ScreenPoint p = clickPoint(state, cell);
    state.platform->leftClickAt(p.x, p.y);
}

void clickPair(AppState& state, CellPoint first, CellPoint second) {
    clickTile(state, first);
    state.platform->sleepMs(pairPauseMs);
    clickTile(state, second);
}
