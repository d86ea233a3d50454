#include "control/GameView.h"

#include "control/AppState.h"
#include "screen/GameGeometry.h"

namespace {
// Parents and owners nest only so deep; a longer chain is not the game's.
constexpr int maxNesting = 64;

bool showsOnScreen(Platform& platform, WindowHandle game) {
    return platform.isVisible(game) && !platform.isMinimised(game);
}
}  // namespace

bool clickReachesGame(Platform& platform, WindowHandle game, ScreenPoint point, ScreenPoint* placed) {
    // The place the click would reach, not the point: on monitors at different scales
    // Windows looks at the point where the input would not go.
    ScreenPoint place;
    if (!platform.clickPlace(game, point, place)) return false;
    if (placed) *placed = place;
    WindowHandle window = platform.windowAt(place.x, place.y);
    for (int depth = 0; window && depth < maxNesting; ++depth) {
        if (window == game) return true;
        window = platform.containerOf(window);
    }
    return false;
}

namespace {
// What both looks ask first: is the game there, shown and taking input. Reads the game
// window's rectangle now into targetRect.
GameView lookAtWindow(AppState& state) {
    Platform& platform = *state.platform;
    const WindowHandle game = state.game.targetWindow;
    Rect rect;
    if (!game || !platform.windowRect(game, rect)) return GameView::gone;
    if (!showsOnScreen(platform, game)) return GameView::invisible;
    state.game.targetRect = rect;
    // A disabled game has a modal dialog of its own open: a click on the board is lost,
    // one on the dialog would press its buttons, and the dialog may be drawn over the board.
    if (!platform.isEnabled(game)) return GameView::covered;
    return GameView::clickable;
}
}  // namespace

GameView lookAtGame(AppState& state, CellPoint first, CellPoint second) {
    if (const GameView view = lookAtWindow(state); view != GameView::clickable) return view;
    const CellPoint cells[2] = {first, second};
    for (int i = 0; i < 2; ++i)
        if (!clickReachesGame(*state.platform, state.game.targetWindow, clickPoint(state.game, cells[i]),
                              &state.game.places[i]))
            return GameView::covered;
    return GameView::clickable;
}

namespace {
// Whether the picture of every tile is the game's, at the tile's centre, with the game
// window's rectangle as last read.
bool wholeBoardInView(AppState& state) {
    const Rect& rect = state.game.targetRect;
    for (std::int32_t row = 1; row <= game::rows; ++row)
        for (std::int32_t column = 1; column <= game::columns; ++column) {
            const ScreenPoint centre{rect.left + game::tileLeft(column) + game::tileWidth / 2,
                                     rect.top + game::tileTop(row) + game::tileHeight / 2};
            if (!clickReachesGame(*state.platform, state.game.targetWindow, centre)) return false;
        }
    return true;
}
}  // namespace

GameView lookAtBoard(AppState& state) {
    if (const GameView view = lookAtWindow(state); view != GameView::clickable) return view;
    return wholeBoardInView(state) ? GameView::clickable : GameView::covered;
}

GameReach reachGame(AppState& state) {
    Platform& platform = *state.platform;
    const WindowHandle game = state.game.targetWindow;
    Rect rect;
    if (!game || !platform.windowRect(game, rect)) return GameReach::notFound;
    if (!showsOnScreen(platform, game)) return GameReach::invisible;
    if (platform.runsWithHigherRights(game)) return GameReach::higherRights;
    state.game.targetRect = rect;
    if (!wholeBoardInView(state)) return GameReach::covered;
    return GameReach::readable;
}
