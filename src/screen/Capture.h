#pragma once
// Finds the game window by its caption and captures it into screenImage.
struct AppState;

void captureTarget(AppState& state);
