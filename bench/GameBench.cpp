// A whole board played by the core alone: one classification, then ticks until the
// tick finds no pair left in the model and the run goes on to read the game again.
#include <benchmark/benchmark.h>

#include "control/ReadGame.h"
#include "control/AppState.h"
#include "BenchBoards.h"
#include "control/Tick.h"
#include "platform/fake/FakePlatform.h"
#include "screen/GameGeometry.h"
#include "screen/TileClassifier.h"
#include "control/ControlWindow.h"

namespace {

void BM_WholeGame(benchmark::State& st) {
    AppState state;
    FakePlatform fake(state);
    state.platform = &fake;
    state.controls = fake.createControlWindow();
    // 208 pictures and one blank, as a new game shows them; this layout is cleared to
    // the last pair.
    state.reading.screenImage = bench::captureOf(bench::gameLayout(4, 208));
    // A game window for the look before each pair: the clicks reach it.
    state.game.targetWindow = fake.addWindow(game::windowCaption, Rect{100, 50, 900, 650});
    state.learned.known = true;  // the inside rule, known: no trial pair
    std::int64_t ticks = 0;
    for (auto _ : st) {
        state.reading.blankPattern.clear();
        state.reading.kindCounter = 0;
        state.between = {};
        fake.clicks.clear();
        classifyBoard(state.reading);
        setTimerPeriod(state, 50);
        ticks = 0;
        while (state.between.phase == Phase::playing) {  // the tick that finds nothing ends it
            onTick(state);
            ++ticks;
        }
    }
    if (fake.clicks.size() < 200) st.SkipWithError("the board was not played");
    st.counters["ticks"] = static_cast<double>(ticks);
    st.counters["pairs"] = static_cast<double>(fake.clicks.size() / 2);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

}  // namespace
