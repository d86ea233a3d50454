#!/usr/bin/env bash
# The seeded random runs in bulk: scripts/random-seeds.sh [SEEDS] [FIRST] runs SEEDS seeds
# (100000 by default) from FIRST (1) on every core, then says how many ran, failed and were
# exempted, and lists every failing seed with its run as a row for the table of replays.
# One seed again, step by step:
#   MORVANE_RANDOM_SEED=n MORVANE_RANDOM_TRACE=1 build/random-seeds/tests/logic_tests --gtest_filter=RandomRun.OneSeed
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-100000}
first=${2:-1}
jobs=$(nproc)
build=build/random-seeds

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The build's output only when it fails.
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j"$jobs" --target logic_tests; } >"$logs/build.log" 2>&1; then
  cat "$logs/build.log"
  exit 1
fi
# Contiguous shares, one per core.
share=$(((seeds + jobs - 1) / jobs))
pids=()
for ((i = 0; i < jobs; i++)); do
  from=$((first + i * share))
  count=$((seeds - i * share))
  ((count > share)) && count=$share
  ((count > 0)) || break
  MORVANE_RANDOM_SUMMARY=1 MORVANE_RANDOM_FIRST_SEED=$from MORVANE_RANDOM_SEEDS=$count \
    "$build/tests/logic_tests" --gtest_filter='RandomRun.EverySeed*' >"$logs/$i.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

ran=0 failed=0 exempt=0 broken=0
for ((i = 0; i < ${#pids[@]}; i++)); do
  # random-run summary: first F seeds N failed F exempt E
  line=$(grep '^random-run summary:' "$logs/$i.log" || true)
  if [ -z "$line" ]; then
    echo "share $i ended without its summary (a crash?); its last lines:"
    tail -n 20 "$logs/$i.log"
    broken=$((broken + 1))
    continue
  fi
  read -r _ _ _ _ _ n _ f _ e <<<"$line"
  ran=$((ran + n)) failed=$((failed + f)) exempt=$((exempt + e))
done

# Each failing seed, its first failure and its row (which ends in "}},").
for ((i = 0; i < ${#pids[@]}; i++)); do
  awk '/^random-run failed seed/ {on = 1} on {print} on && /\}\},$/ {on = 0}' "$logs/$i.log"
done
echo "seeds run: $ran, failed: $failed, exempted: $exempt"
[ "$broken" -eq 0 ] && [ "$failed" -eq 0 ]
