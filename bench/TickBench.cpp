// The auto-click tick and the link search on the boards that cost them most.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "control/AppState.h"
#include "BenchBoards.h"
#include "board/PairSearch.h"
#include "control/Tick.h"
#include "board/LinkSearch.h"
#include "platform/fake/FakePlatform.h"
#include "control/ControlWindow.h"
#include "control/PointerCheck.h"
#include "screen/PointerPlace.h"

namespace {

void BM_FindPair(benchmark::State& st, Board (*make)(), LinkRule rule) {
    const Board board = make();
    CellPoint a{}, b{};
    for (auto _ : st) {
        const bool found = findPair(board, a, b, rule);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK_CAPTURE(BM_FindPair, full_checkerboard, &bench::fullCheckerboard, LinkRule::inside);
BENCHMARK_CAPTURE(BM_FindPair, full_many_kinds, &bench::fullManyKinds, LinkRule::inside);
BENCHMARK_CAPTURE(BM_FindPair, sparse_shut_in, &bench::sparseShutIn, LinkRule::inside);
BENCHMARK_CAPTURE(BM_FindPair, sparse_corridors, &bench::sparseCorridors, LinkRule::inside);
BENCHMARK_CAPTURE(BM_FindPair, open_chess, &bench::openChess, LinkRule::inside);
// The same boards under the ring rule, the tiles that could step out made single kinds.
BENCHMARK_CAPTURE(BM_FindPair, ring_full_checkerboard, &bench::fullCheckerboardRing, LinkRule::ring);
BENCHMARK_CAPTURE(BM_FindPair, ring_full_many_kinds, &bench::fullManyKindsRing, LinkRule::ring);
BENCHMARK_CAPTURE(BM_FindPair, ring_sparse_shut_in, &bench::sparseShutInRing, LinkRule::ring);
BENCHMARK_CAPTURE(BM_FindPair, ring_sparse_corridors, &bench::sparseCorridorsRing, LinkRule::ring);
BENCHMARK_CAPTURE(BM_FindPair, ring_open_chess, &bench::openChessRing, LinkRule::ring);

// Typical play: sixteen random half-full boards in turn; the figure is per board.
void findPairMidGame(benchmark::State& st, LinkRule rule) {
    std::vector<Board> boards;
    for (unsigned seed = 1; seed <= 16; ++seed) boards.push_back(bench::midGame(seed));
    std::size_t i = 0;
    CellPoint a{}, b{};
    for (auto _ : st) {
        const bool found = findPair(boards[i++ % boards.size()], a, b, rule);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(a);
    }
}
void BM_FindPairMidGame(benchmark::State& st) { findPairMidGame(st, LinkRule::inside); }
void BM_FindPairMidGameRing(benchmark::State& st) { findPairMidGame(st, LinkRule::ring); }
BENCHMARK(BM_FindPairMidGame);
BENCHMARK(BM_FindPairMidGameRing);

// The whole handler on the in-memory platform: the scan finds nothing (the rule known,
// so no trial either) and the run goes on to look at the stuck game, as the last tick of
// every model does.
void BM_OnTickWorst(benchmark::State& st) {
    AppState state;
    FakePlatform fake(state);
    state.platform = &fake;
    state.controls = fake.createControlWindow();
    state.reading.board = bench::fullCheckerboard();
    state.learned.known = true;
    for (auto _ : st) {
        state.between.phase = Phase::playing;
        onTick(state);
        benchmark::ClobberMemory();
    }
    if (state.between.phase != Phase::looking) st.SkipWithError("the tick did not go on to look");
    if (!fake.clicks.empty()) st.SkipWithError("the worst board had a pair");
}
BENCHMARK(BM_OnTickWorst);

void BM_CanLink(benchmark::State& st, Board (*make)(), CellPoint a, CellPoint b, bool expected) {
    const Board board = make();
    if (canLink(board, a, b) != expected) throw std::logic_error("canLink case gives the wrong answer");
    for (auto _ : st) {
        const bool linked = canLink(board, a, b);
        benchmark::DoNotOptimize(linked);
    }
}
BENCHMARK_CAPTURE(BM_CanLink, no_after_28_turns, &bench::canLinkNoBoard, bench::canLinkNoA,
                  bench::canLinkNoB, false);
BENCHMARK_CAPTURE(BM_CanLink, yes_at_last_turn, &bench::canLinkLateBoard, bench::canLinkLateA,
                  bench::canLinkLateB, true);

}  // namespace

// The pointer check before each pair, on the in-memory platform (the check's own logic:
// the pointer and the buttons read, compared with the last known places and the tool's
// last four clicks): the pointer where the tool's last click left it, the common case,
// and where the previous check found it, the last rule tried.
void BM_PointerCheck(benchmark::State& st, bool atLastClick) {
    AppState state;
    FakePlatform fake(state);
    HandWatch hand;
    for (int i = 0; i < 4; ++i) noteOwnClick(hand, 100 + 31 * i, 247, 0);
    hand.pointerChecked = {640, 512};
    hand.pointerCheckedSet = true;
    fake.pointer = atLastClick ? ScreenPoint{100 + 31 * 3, 247} : ScreenPoint{640, 512};
    for (auto _ : st) {
        const bool unseen = checkUnseenInput(hand, fake, 1000);
        benchmark::DoNotOptimize(unseen);
    }
    if (fake.watchRenewals != 0) st.SkipWithError("the pointer was taken for the person's");
}
BENCHMARK_CAPTURE(BM_PointerCheck, at_the_last_click, true);
BENCHMARK_CAPTURE(BM_PointerCheck, where_the_last_check_found_it, false);

// Where the tool's click leaves the pointer on a display scaled to 150 %.
void BM_PointerAfterClick(benchmark::State& st) {
    const Rect logical{0, 0, 1280, 720}, physical{0, 0, 1920, 1080};
    std::int32_t x = 0;
    for (auto _ : st) {
        const ScreenPoint at = pointerAfterClick({x, 300}, logical, physical);
        benchmark::DoNotOptimize(at);
        x = (x + 37) % 1280;
    }
}
BENCHMARK(BM_PointerAfterClick);
