#pragma once
// The auto-click timer's tick: clicks the first linkable pair of equal tiles.
struct AppState;

void onTick(AppState& state);
