#pragma once
// Reading the game at F4 (and through the hidden buttons 按钮1 and 按钮2): find the game
// window by its caption, capture it, classify its tiles into the Board.
struct AppState;
struct GameReading;

// Finds the game window by its caption and captures it into screenImage: only a game that
// shows its whole board, uncovered (GameView.h, reachGame). The tool's last pair belongs to
// the window it was clicked in: another window (the game closed and opened again) has none.
void captureTarget(AppState& state);

// Captures the window read at F4 again (never another) into screenImage: false when it
// gave no picture.
bool captureAgain(AppState& state);

// Reads the board from the last capture (screenImage) into the Board, learning the blank.
void classifyBoard(GameReading& reading);

// F4's reading of the last capture: it becomes the model, and the run between readings
// ends (F4 that stops, and the hidden buttons). The blank learned from it is kept only when
// the board has a pair (by either rule): a lobby or a result screen is no board. A tile of
// the tool's last pair that shows a picture of its own is the game's selection
// (Readings.h), as long as the reading is that game further on. Without a picture the model
// stays as it was: nothing was read.
void takeF4Reading(AppState& state);

// F4 that starts: the game may still be drawing a join the person just made (its path, the
// tiles fading, tiles on the move). F4's capture is the first look; each later capture is
// compared with the one before.
void firstStartLook(AppState& state);
enum class StartLook {
    noPicture,  // the game gave no picture: looked at again later
    changing,   // not settled yet
    settled,    // two captures settledForMs apart agree, nothing drawn over an empty cell:
                // read as F4's reading
    partly,     // startReadForMs without that: the cells that stayed the same over the last
                // two captures were read, the others left out (no tile) for a later reading
};
StartLook lookAtStart(AppState& state);
// The start's reading looked at again before the first pair: settled when the game still
// shows every picture it was read from, changing otherwise (that capture is then the first
// look of a new wait).
StartLook lookAgainAtStart(AppState& state);
