#pragma once
// Where the game window is now, looked at right before the clicks of a pair and at F4:
// the tool injects input, and a click must never reach a program the user did not point
// it at.
#include "control/Clicks.h"
#include "board/Board.h"
#include "control/Platform.h"

struct AppState;

enum class GameView {
    gone,       // the game window no longer exists
    invisible,  // minimised, hidden or cloaked
    covered,    // something else would take a click at one of the points, a point lies
                // on no monitor or cannot be placed, or the game takes no input (its own
                // modal dialog is open)
    clickable,  // both points reach the game
};

// Reads the game window's rectangle now into targetRect, so the clicks follow a window
// that was moved, and tells whether clicks at both cells' points would reach the game;
// where they would go is left in `places`.
GameView lookAtGame(AppState& state, CellPoint first, CellPoint second);

// The same question before the game is read again while clicking: whether the game
// window shows its whole board. The picture of every tile must be the game's, at the
// tile's centre; a window over the board would be read as tiles.
GameView lookAtBoard(AppState& state);

// A click at `point` reaches the game when it has a place on a monitor (Platform::
// clickPlace, written to `place` when given) and the window at that place is the game,
// one of its child windows, or a window it owns (a popup of the game's).
bool clickReachesGame(Platform& platform, WindowHandle game, ScreenPoint point, ScreenPoint* place = nullptr);

// What F4 finds: whether the game window can be read and played at all.
enum class GameReach {
    notFound,      // no window with the game's caption
    invisible,     // minimised, hidden or cloaked: its picture is not the board
    higherRights,  // its process runs with higher rights: it would drop every click
    covered,       // another window lies over its board: a picture of it is no reading
    readable,
};
// About targetWindow; reads its rectangle into targetRect.
GameReach reachGame(AppState& state);
