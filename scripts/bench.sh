#!/usr/bin/env bash
# Speed figures of the portable core, natively: Google Benchmark medians of five
# repetitions, then callgrind instruction counts (exact, repeatable) for the tick on
# its worst boards under each link rule and for one classification (first of a run,
# and a later one).
# Then the Windows program under Wine on a virtual display (bench/wine/wine_bench.py):
# capture + classification, the timer at the fastest pace, a full board, memory, size;
# a round whose tiles fall (this program only: the previous release cannot play it);
# then full boards played by this program and the previous release's, side by side,
# compared by the ms per pair once each plays from its model (bench/wine/side_by_side.py:
# the first pairs, each followed by a reading of the game, left out for both alike).
# Extra arguments go to the benchmark binary, e.g. --benchmark_filter=FindPair.
# MORVANE_BENCH=native or MORVANE_BENCH=wine runs one part only. The Wine part uses a
# prefix of its own (MORVANE_WINEPREFIX, default ~/.cache/morvane/wine64-bench), so
# that it never shares windows or a wineserver with a test run, and a build folder of its
# own (build/win-bench), so that it never rebuilds under a test run in build/win.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
part=${MORVANE_BENCH:-all}
# The commit of the previous release (1.3.0), which the Wine part plays against.
previous_release=051b689

./scripts/deps.sh

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_BENCHMARKS=ON -DMORVANE_TESTS=OFF >/dev/null

if [ "$part" != wine ]; then
  cmake --build "$build" -j2 --target morvane_bench callgrind_probe
  echo "== benchmarks (median of 5 repetitions)"
  "$build/bench/morvane_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$build/bench-results.json" --benchmark_out_format=json "$@" |
    grep -E '^(-|Benchmark)|_median'

  echo "== callgrind instruction counts"
  for what in tick tick-open tick-ring tick-open-ring classify classify-later read-again; do
    out="$build/callgrind.$what.out"
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
      "$build/bench/callgrind_probe" "$what" >/dev/null 2>&1
    # "totals:" (or "summary:") is the sum of collected instructions.
    count=$(awk '/^(totals|summary):/ { print $2; exit }' "$out")
    echo "$what: instructions: $count"
  done
fi

if [ "$part" = native ]; then exit 0; fi

echo "== Wine"
win=build/win-bench
cmake -S . -B "$win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" --no-warn-unused-cli >/dev/null
cmake --build "$win" -j2 --target morvane practice_board e2e_user \
  capture_bench timer_bench mem_probe idle_window >/dev/null

export MORVANE_WINEPREFIX="${MORVANE_WINEPREFIX:-$HOME/.cache/morvane/wine64-bench}"
source scripts/wine-env.sh
wine_prefix_setup
xvfb_start
wineserver -p  # one wineserver for all the programs of the run
python3 bench/wine/wine_bench.py --build "$win"

echo "== a round whose tiles fall, this version only"
# Reported at the end: the side-by-side figures are worth having even when it fails.
falling=0
python3 bench/wine/falling_round.py --build "$win" || falling=$?

# The same full boards played by the previous release's program, built from its commit.
echo "== this version against the previous release ($previous_release)"
previous=build/previous
rm -rf "$previous"
mkdir -p "$previous/src"
git archive "$previous_release" | tar -x -C "$previous/src"
cmake -S "$previous/src" -B "$previous/win" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" --no-warn-unused-cli >/dev/null
cmake --build "$previous/win" -j2 --target morvane >/dev/null
python3 bench/wine/side_by_side.py --build "$win" --previous "$previous/win/morvane.exe"
exit "$falling"
