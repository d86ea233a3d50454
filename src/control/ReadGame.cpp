#include "control/ReadGame.h"

#include <utility>

#include "board/PairSearch.h"
#include "control/AppState.h"
#include "control/GameView.h"
#include "screen/GameGeometry.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"

void captureTarget(AppState& state) {
    const WindowHandle found = state.platform->findWindow(game::windowCaption);
    if (found != state.game.targetWindow) {
        state.reading.lastPair[0] = 0;
        state.reading.lastPair[1] = 0;
    }
    state.game.targetWindow = found;
    // The old picture goes first: it is replaced in any case, and it need not share
    // memory with the new capture's bytes.
    state.reading.screenImage.clear();
    // Only a game that shows its board is read. A picture of the whole screen, of a
    // minimised or hidden window, or of a window over the board would only teach the
    // classifier tiles and a "blank" from whatever it shows. A game with higher rights is
    // not played, so it is not read either.
    state.game.reach = reachGame(state);
    if (state.game.reach == GameReach::readable)
        state.reading.screenImage.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    state.reading.kindCounter = 0;
}

bool captureAgain(AppState& state) {
    Bitmap& screen = state.reading.screenImage;
    screen.clear();
    screen.loadBmp(state.platform->captureWindowImage(state.game.targetWindow));
    return screen.bitDepth() >= 0;
}

void classifyBoard(GameReading& reading) {
    classifyCapture(reading.screenImage, reading.blankPattern, reading.kindCounter, reading.board);
}

namespace {
bool sameImages(const Board& a, const Board& b) {
    for (std::int32_t n = 1; n <= Board::cellCount; ++n)
        if (a.cellAt(n).image != b.cellAt(n).image) return false;
    return true;
}

// The last capture becomes the model, as F4's reading; the cells that `left` shows
// otherwise are left out.
void readF4Board(AppState& state, const Board* left) {
    GameReading& reading = state.reading;
    state.between.pendingBlank.clear();
    const bool blankConfirmed = !reading.blankPattern.empty();
    ByteBuffer& blank = blankConfirmed ? reading.blankPattern : state.between.pendingBlank;
    reading.kindCounter = 0;
    Board next;
    classifyCapture(reading.screenImage, blank, reading.kindCounter, next);
    // With the blank known, a flat picture of another colour is a background that is not
    // the board's (a lobby, a result screen): no tile is there to click.
    if (blankConfirmed)
        for (std::int32_t n = 1; n <= Board::cellCount; ++n)
            if (next.cellAt(n).kind != 0 && flatPicture(next.cellAt(n).image)) next.cellAt(n).kind = 0;
    if (left)
        for (std::int32_t n = 1; n <= Board::cellCount; ++n)
            if (left->cellAt(n).image != next.cellAt(n).image) next.cellAt(n).kind = 0;
    // The tool's last pair tells a selection only on the game it was clicked in, further on.
    Board marked = next;
    std::int32_t kinds = reading.kindCounter;
    std::int32_t selected = selectedTile(reading.board, marked, reading.lastPair, blank, kinds);
    if (selected != 0) {
        const Reading r = compareReadings(reading.board, marked, blank);
        if (r == Reading::furtherOn || r == Reading::unchanged) {
            next = std::move(marked);
            reading.kindCounter = kinds;
        } else {
            selected = 0;
        }
    }
    state.between.selected = selected;
    state.between.selectedAtMs = state.platform->nowMs();
    reading.board = std::move(next);
    CellPoint a{}, b{};
    if (!blankConfirmed && findPair(reading.board, a, b, LinkRule::ring))
        reading.blankPattern = std::move(state.between.pendingBlank);
}

// A capture classified for comparison only: nothing is learned from it.
Board look(const AppState& state, bool& drawing) {
    ByteBuffer blank = state.reading.blankPattern;
    std::int32_t kinds = 0;
    Board board;
    classifyCapture(state.reading.screenImage, blank, kinds, board);
    drawing = false;
    for (std::int32_t n = 1; n <= Board::cellCount && !drawing; ++n)
        drawing = drawnOverBlank(board.cellAt(n).image, blank);
    return board;
}
}  // namespace

void takeF4Reading(AppState& state) {
    endRun(state);
    if (state.reading.screenImage.bitDepth() < 0) return;
    readF4Board(state, nullptr);
}

void firstStartLook(AppState& state) {
    BetweenReadings& b = state.between;
    b.lastLookSet = state.reading.screenImage.bitDepth() >= 0;
    if (!b.lastLookSet) return;
    bool drawing = false;
    b.lastLook = look(state, drawing);
    b.stillSinceMs = state.platform->nowMs();
}

StartLook lookAtStart(AppState& state) {
    BetweenReadings& b = state.between;
    if (!captureAgain(state)) {
        b.lastLookSet = false;
        return StartLook::noPicture;
    }
    const std::int64_t now = state.platform->nowMs();
    bool drawing = false;
    Board shown = look(state, drawing);
    const bool agrees = b.lastLookSet && sameImages(b.lastLook, shown);
    if (!agrees) b.stillSinceMs = now;
    StartLook result = StartLook::changing;
    if (agrees && !drawing && now - b.stillSinceMs >= settledForMs) {
        readF4Board(state, nullptr);
        result = StartLook::settled;
    } else if (b.lookedMs >= startReadForMs && b.lastLookSet) {
        readF4Board(state, &b.lastLook);
        result = StartLook::partly;
    }
    if (result == StartLook::changing) {
        b.lastLook = std::move(shown);
        b.lastLookSet = true;
    } else {
        b.lastLookSet = false;
    }
    return result;
}

StartLook lookAgainAtStart(AppState& state) {
    BetweenReadings& b = state.between;
    GameReading& reading = state.reading;
    if (!captureAgain(state)) return StartLook::noPicture;
    bool drawing = false;
    Board shown = look(state, drawing);
    // The selected tile was read with its own picture back, not its mark.
    bool same = true;
    for (std::int32_t n = 1; n <= Board::cellCount && same; ++n)
        same = n == b.selected || reading.board.cellAt(n).image == shown.cellAt(n).image;
    if (same) return StartLook::settled;
    b.lastLook = std::move(shown);
    b.lastLookSet = true;
    b.stillSinceMs = state.platform->nowMs();
    return StartLook::changing;
}
