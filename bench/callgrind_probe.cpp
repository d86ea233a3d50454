// Does one piece of work once, with callgrind's collection switched on around it only
// (run under valgrind --tool=callgrind --collect-atstart=no). Instruction counts repeat
// exactly from run to run, unlike times.
//   tick            findPair on the full checkerboard (no pair: the whole scan)
//   tick-corridors  findPair on the corridor board (no pair)
//   tick-open       findPair on the half-full board of open tiles (no pair)
//   tick-ring       findPair under the ring rule on the full checkerboard, its edge tiles
//                   of kinds of their own (no pair)
//   tick-open-ring  findPair under the ring rule on the board of open tiles, those that
//                   see the edge of kinds of their own (no pair)
//   classify        the first classification of a run, typical capture
//   classify-later  a classification with the blank already known
//   read-again      a reading while clicking: classification into a Board of its own and
//                   the comparison with the last reading (the same game, 60 tiles on)
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

#include "control/ReadGame.h"
#include "control/AppState.h"
#include "BenchBoards.h"
#include "control/ReadAgain.h"
#include "board/PairSearch.h"
#include "screen/TileClassifier.h"

namespace {

int probeTick(const Board& board, LinkRule rule = LinkRule::inside) {
    CellPoint a{}, b{};
    CALLGRIND_TOGGLE_COLLECT;
    const bool found = findPair(board, a, b, rule);
    CALLGRIND_TOGGLE_COLLECT;
    return found ? 1 : 0;
}

int probeClassify(bool later) {
    AppState state;
    state.reading.screenImage = bench::captureOf(bench::gameLayout(7, 180));
    if (later) classifyBoard(state.reading);
    state.reading.kindCounter = 0;
    CALLGRIND_TOGGLE_COLLECT;
    classifyBoard(state.reading);
    CALLGRIND_TOGGLE_COLLECT;
    return state.reading.kindCounter == 36 ? 0 : 1;
}

int probeReadAgain() {
    AppState state;
    state.reading.screenImage = bench::captureOf(bench::gameLayout(7, 180));
    classifyBoard(state.reading);
    const Bitmap later = bench::captureOf(bench::withTilesRemoved(bench::gameLayout(7, 180), 60));
    Board reading;
    std::int32_t kinds = 0;
    CALLGRIND_TOGGLE_COLLECT;
    classifyCapture(later, state.reading.blankPattern, kinds, reading);
    const Reading result = compareReadings(state.reading.board, reading, state.reading.blankPattern);
    CALLGRIND_TOGGLE_COLLECT;
    return result == Reading::furtherOn ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "tick") == 0) return probeTick(bench::fullCheckerboard());
    if (std::strcmp(what, "tick-corridors") == 0) return probeTick(bench::sparseCorridors());
    if (std::strcmp(what, "tick-open") == 0) return probeTick(bench::openChess());
    if (std::strcmp(what, "tick-ring") == 0) return probeTick(bench::fullCheckerboardRing(), LinkRule::ring);
    if (std::strcmp(what, "tick-open-ring") == 0) return probeTick(bench::openChessRing(), LinkRule::ring);
    if (std::strcmp(what, "classify") == 0) return probeClassify(false);
    if (std::strcmp(what, "classify-later") == 0) return probeClassify(true);
    if (std::strcmp(what, "read-again") == 0) return probeReadAgain();
    std::fprintf(stderr, "usage: callgrind_probe tick|tick-corridors|tick-open|tick-ring|tick-open-ring|classify|classify-later|read-again\n");
    return 2;
}
