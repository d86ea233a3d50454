// Reading the board from a capture: classification, compression, BMP in and out.
#include <benchmark/benchmark.h>

#include "control/ReadGame.h"
#include "control/AppState.h"
#include "BenchBoards.h"
#include "control/ReadAgain.h"
#include "screen/Readings.h"
#include "screen/TileClassifier.h"

namespace {

// The first classification of a run: blankPattern is still empty, so tiles are
// compressed until one proves blank. Each iteration starts the run anew.
void BM_ClassifyFirst(benchmark::State& st, Bitmap (*make)()) {
    AppState state;
    state.reading.screenImage = make();
    for (auto _ : st) {
        state.reading.blankPattern.clear();
        state.reading.kindCounter = 0;
        classifyBoard(state.reading);
        benchmark::ClobberMemory();
    }
}
// 180 pictures, blanks at random places (the first one early).
Bitmap typicalCapture() { return bench::captureOf(bench::gameLayout(7, 180)); }
// A blank only from cell 105 on: half the board compressed before it is learned.
Bitmap blankMidBoardCapture() { return bench::captureOf(bench::gameLayout(7, 180, 105)); }
// No blank position at all: the blank is never learned, every tile is compressed.
Bitmap noBlankCapture() { return bench::captureOf(bench::gameLayout(7, 209)); }
BENCHMARK_CAPTURE(BM_ClassifyFirst, typical, &typicalCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ClassifyFirst, blank_mid_board, &blankMidBoardCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ClassifyFirst, no_blank, &noBlankCapture)->Unit(benchmark::kMicrosecond);
// Pictures of four colours, no blank: every distinct picture must be compressed.
Bitmap fewColours() { return bench::fewColourCapture(bench::gameLayout(7, 209)); }
// The same with all 209 pictures different: the worst first classification.
Bitmap fewColoursAllDifferent() {
    std::vector<int> kinds(Board::cellCount);
    for (int n = 1; n <= Board::cellCount; ++n) kinds[n - 1] = n;
    return bench::fewColourCapture(kinds);
}
BENCHMARK_CAPTURE(BM_ClassifyFirst, no_blank_few_colours, &fewColours)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ClassifyFirst, no_blank_few_colours_all_different, &fewColoursAllDifferent)
    ->Unit(benchmark::kMicrosecond);

// A later classification: the blank is known from an earlier one.
void BM_ClassifyLater(benchmark::State& st) {
    AppState state;
    state.reading.screenImage = typicalCapture();
    classifyBoard(state.reading);
    if (state.reading.blankPattern.empty()) st.SkipWithError("no blank learned");
    for (auto _ : st) {
        state.reading.kindCounter = 0;
        classifyBoard(state.reading);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClassifyLater)->Unit(benchmark::kMicrosecond);

// Reading the game again while clicking, without the capture: the classification into a
// Board of its own and the comparison with the last reading (the same game, 60 tiles on).
void BM_ReadAgainClassifyAndCompare(benchmark::State& st) {
    AppState state;
    state.reading.screenImage = typicalCapture();
    classifyBoard(state.reading);
    const Bitmap later = bench::captureOf(bench::withTilesRemoved(bench::gameLayout(7, 180), 60));
    for (auto _ : st) {
        Board reading;
        std::int32_t kinds = 0;
        classifyCapture(later, state.reading.blankPattern, kinds, reading);
        const Reading result = compareReadings(state.reading.board, reading, state.reading.blankPattern);
        if (result != Reading::furtherOn) st.SkipWithError("the later reading was not taken");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ReadAgainClassifyAndCompare)->Unit(benchmark::kMicrosecond);

ByteBuffer tileOf(int kind) {
    AppState state;
    state.reading.screenImage = bench::captureOf(std::vector<int>(Board::cellCount, kind));
    return tileImage(state.reading.screenImage, state.reading.blankPattern, 1, 1);
}

void BM_CompressData(benchmark::State& st, int kind) {
    const ByteBuffer tile = tileOf(kind);
    for (auto _ : st) {
        ByteBuffer out = compressData(tile);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK_CAPTURE(BM_CompressData, picture_tile, 5);
BENCHMARK_CAPTURE(BM_CompressData, blank_tile, 0);

void BM_ToBmp(benchmark::State& st) {
    const Bitmap capture = typicalCapture();
    for (auto _ : st) {
        ByteBuffer bytes = capture.toBmp();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ToBmp)->Unit(benchmark::kMicrosecond);

void BM_LoadBmp(benchmark::State& st) {
    const ByteBuffer bytes = typicalCapture().toBmp();
    Bitmap capture;
    for (auto _ : st) {
        const bool ok = capture.loadBmp(bytes);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadBmp)->Unit(benchmark::kMicrosecond);

}  // namespace
