#!/usr/bin/env bash
# Speed figures of the portable core, natively: Google Benchmark medians of five
# repetitions, then callgrind instruction counts (exact, repeatable) for the tick on
# its worst boards and for one classification (first of a run, and a later one).
# Extra arguments go to the benchmark binary, e.g. --benchmark_filter=FindPair.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_BENCHMARKS=ON -DMORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target morvane_bench callgrind_probe

echo "== benchmarks (median of 5 repetitions)"
"$build/bench/morvane_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/bench-results.json" --benchmark_out_format=json "$@" |
  grep -E '^(-|Benchmark)|_median'

echo "== callgrind instruction counts"
for what in tick tick-open classify classify-later; do
  out="$build/callgrind.$what.out"
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
    "$build/bench/callgrind_probe" "$what" >/dev/null 2>&1
  # "totals:" (or "summary:") is the sum of collected instructions.
  count=$(awk '/^(totals|summary):/ { print $2; exit }' "$out")
  echo "$what: instructions: $count"
done
