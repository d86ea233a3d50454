#pragma once
// The auto-click timer's tick: clicks the first linkable pair of equal tiles of the model,
// one pair per tick, while the run is playing (BetweenReadings.h).
#include "board/Board.h"

struct AppState;

void onTick(AppState& state);

// The pair to click next: a pair with the tile that the game shows selected comes first
// (its click on the other tile alone finishes it); otherwise the first in scan order.
bool nextPair(const AppState& state, CellPoint& first, CellPoint& second);
// Whether a tick would click anything on the model as it is: a pair, or a trial.
bool somethingToClick(const AppState& state);
