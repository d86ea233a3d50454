#pragma once
// The program's entry and end: builds the window on the given platform, runs the
// message loop, releases the process-wide objects. Returns the exit code (0).
struct AppState;
class Platform;

int startUp(AppState& state, Platform& platform);
// Gives back the memory of the process-wide objects. Runs only at normal exit.
void cleanUp(AppState& state);
