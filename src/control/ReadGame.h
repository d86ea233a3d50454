#pragma once
// Reading the game at F4 (and through the hidden buttons 按钮1 and 按钮2): find the game
// window by its caption, capture it, classify its tiles into the Board.
struct AppState;
struct GameReading;

// Finds the game window by its caption and captures it into screenImage: only a game that
// shows its whole board, uncovered (GameView.h, reachGame).
void captureTarget(AppState& state);

// Reads the board from the last capture (screenImage) into the Board, learning the blank.
void classifyBoard(GameReading& reading);

// F4's reading: the last capture becomes the model, and the run between readings starts
// afresh from it. The blank learned from it is kept only when the board has a pair (by
// either rule): a lobby or a result screen is no board. A tile of the tool's last pair
// that shows a picture of its own is the game's selection (Readings.h). Without a picture
// the model stays as it was: nothing was read.
void takeF4Reading(AppState& state);
