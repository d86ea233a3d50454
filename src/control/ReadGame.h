#pragma once
// Reading the game at F4 (and through the hidden buttons 按钮1 and 按钮2): find the game
// window by its caption, capture it, classify its tiles into the Board.
struct AppState;
struct GameReading;

// Finds the game window by its caption and captures it into screenImage.
void captureTarget(AppState& state);

// Reads the board from the last capture (screenImage) into the Board. Every reading
// starts the count of pairs clicked since the board was read.
void classifyBoard(GameReading& reading);
