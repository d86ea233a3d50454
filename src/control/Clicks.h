#pragma once
// Plays the user's hand: a left click on a board position of the game window.
#include <cstdint>

#include "board/Board.h"
#include "screen/ScreenGeometry.h"

struct AppState;
struct GameWindow;

// Screen point of a cell, from the game window's rectangle as last read (targetRect).
ScreenPoint clickPoint(const GameWindow& window, CellPoint cell);
// A left click at a place that clickPlace gave (where the look before found the game).
// False when Windows refused it.
bool clickAt(AppState& state, ScreenPoint place);
// The same for a cell's point, placed now. False when it has no place, or Windows
// refused the click.
bool clickTile(AppState& state, CellPoint cell);
// First cell, a 10 ms pause (no messages handled), second cell. True when both clicks
// went in; a refused first click ends the pair at once.
bool clickPair(AppState& state, CellPoint first, CellPoint second);

inline constexpr std::int32_t pairPauseMs = 10;
