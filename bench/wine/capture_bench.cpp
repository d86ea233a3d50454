// What one F4 press costs before the first click: captureTarget (find the game window,
// copy its 800 x 600 pixels as BMP bytes, load them) and classifyBoard, on the real
// Win32 platform; and what a reading while clicking costs: the look at the whole board,
// then capture, classification and the comparison with the last reading. Needs the game
// window (or the practice board) on the screen.
//
//   capture_bench.exe [repetitions]        default 50
//
// Prints one line per figure, "<name> median <ms> min <ms>", after a line
// "window <width> <height> tiles <n> kinds <k>" that says what was read.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "control/AppState.h"
#include "control/GameView.h"
#include "control/ReadAgain.h"
#include "platform/win32/Win32Platform.h"
#include "control/ReadGame.h"
#include "screen/TileClassifier.h"

namespace {

double frequency() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
}

double nowMs() {
    static const double perMs = frequency() / 1000.0;
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perMs;
}

template <typename Work>
void timed(std::vector<double>& into, Work work) {
    const double start = nowMs();
    work();
    into.push_back(nowMs() - start);
}

void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%s median %.3f min %.3f\n", name, median, times.front());
}

int tiles(const Board& board) {
    int count = 0;
    for (int n = 1; n <= Board::cellCount; ++n) count += board.cellAt(n).kind != 0;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    AppState state;
    Win32Platform platform(state);
    state.platform = &platform;

    // A first round outside the figures: page faults, GDI set-up, the heap growing.
    captureTarget(state);
    if (!state.game.targetWindow || state.reading.screenImage.empty()) {
        std::fprintf(stderr, "capture_bench: no game window to capture\n");
        return 1;
    }
    classifyBoard(state.reading);
    std::printf("window %d %d tiles %d kinds %d\n", state.reading.screenImage.width(),
                state.reading.screenImage.height(), tiles(state.reading.board), state.reading.kindCounter);

    std::vector<double> capture, classifyFirst, classifyLater, bothFirst, bothLater, lookAtTheBoard, readAgain;
    for (int i = 0; i < repetitions; ++i) {
        timed(capture, [&] { captureTarget(state); });
        // The first classification of a run: the blank tile is not known yet, so tiles
        // are compressed until one proves blank.
        state.reading.blankPattern.clear();
        timed(classifyFirst, [&] { classifyBoard(state.reading); });
        // A later one: the blank is known.
        state.reading.kindCounter = 0;
        timed(classifyLater, [&] { classifyBoard(state.reading); });
        // Both, as the first F4 of a run and as a later one.
        state.reading.blankPattern.clear();
        timed(bothFirst, [&] {
            captureTarget(state);
            classifyBoard(state.reading);
        });
        timed(bothLater, [&] {
            captureTarget(state);
            classifyBoard(state.reading);
        });
        // A reading while clicking. The last reading is made to hold one tile more than
        // the game shows, so that the new one is taken after the whole comparison.
        for (int n = 1; n <= Board::cellCount; ++n)
            if (state.reading.board.cellAt(n).kind == 0) {
                state.reading.board.cellAt(n).image = state.reading.board.cellAt(n == 1 ? 2 : 1).image;
                break;
            }
        state.between.pairsSinceReading = 1;
        GameView view = GameView::gone;
        timed(lookAtTheBoard, [&] { view = lookAtBoard(state); });
        bool taken = false;
        timed(readAgain, [&] { taken = readGameAgain(state) == ReadAgain::furtherOn; });
        if (view != GameView::clickable || !taken) {
            std::fprintf(stderr, "capture_bench: the reading while clicking was not taken\n");
            return 1;
        }
    }
    if (state.reading.screenImage.empty()) {
        std::fprintf(stderr, "capture_bench: the game window went away\n");
        return 1;
    }
    report("capture", capture);
    report("classify_first", classifyFirst);
    report("classify_later", classifyLater);
    report("capture_classify_first", bothFirst);
    report("capture_classify_later", bothLater);
    report("look_at_board", lookAtTheBoard);
    report("read_again", readAgain);
    return 0;
}
