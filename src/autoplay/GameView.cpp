#include "autoplay/GameView.h"

#include "AppState.h"

namespace {
// Parents and owners nest only so deep; a longer chain is not the game's.
constexpr int maxNesting = 64;
}

bool clickReachesGame(Platform& platform, WindowHandle game, ScreenPoint point) {
    WindowHandle window = platform.windowAt(point.x, point.y);
    for (int depth = 0; window && depth < maxNesting; ++depth) {
        if (window == game) return true;
        window = platform.containerOf(window);
    }
    return false;
}

GameView lookAtGame(AppState& state, CellPoint first, CellPoint second) {
    Platform& platform = *state.platform;
    const WindowHandle game = state.targetWindow;
    Rect rect;
    if (!game || !platform.windowRect(game, rect)) return GameView::gone;
    if (platform.isMinimised(game)) return GameView::hidden;
    state.targetRect = rect;
    for (CellPoint cell : {first, second})
        if (!clickReachesGame(platform, game, clickPoint(state, cell))) return GameView::hidden;
    return GameView::clickable;
}
