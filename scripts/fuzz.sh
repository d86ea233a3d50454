#!/usr/bin/env bash
# Builds the libFuzzer targets (build/fuzz, clang, ASan + UBSan on the whole tree) and
# runs each in turn, starting from the seeds in fuzz/corpus/<target>. What a run
# finds goes to build/fuzz/corpus/<target>, so the committed seeds stay small.
#
#   scripts/fuzz.sh                 each target for FUZZ_SECONDS (default 600 s)
#   scripts/fuzz.sh --short         each target for 10 s (the test run)
#   scripts/fuzz.sh [--short] NAME  only the named targets
#
# Prints the executions and executions per second of each; fails on any crash,
# leak, timeout or broken property, leaving the input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${FUZZ_SECONDS:-600}
if [ "${1:-}" = "--short" ]; then
  seconds=10
  shift
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_bitmap fuzz_classifier fuzz_conversions)

./scripts/deps.sh

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=all"
link="-fsanitize=address,undefined"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_TESTS=OFF -DMORVANE_BENCHMARKS=OFF -DMORVANE_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" >/dev/null
# Without names, every target of the tree: a fuzz target that stops compiling fails the run.
if [ $# -eq 0 ]; then
  cmake --build build/fuzz -j"$(nproc)"
else
  cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]}"
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=()
summary=()
for target in "${targets[@]}"; do
  scratch="$root/build/fuzz/corpus/$target"
  artifacts="$root/build/fuzz/artifacts/$target"
  log="$root/build/fuzz/$target.log"
  mkdir -p "$scratch" "$artifacts"
  echo "== $target: ${seconds} s"
  status=0
  # New inputs go to the first directory; the committed seeds are only read.
  "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" \
    "$scratch" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  line="$target: ${runs:-?} executions in ${seconds} s, ${rate:-?} exec/s, corpus $(ls "$scratch" | wc -l) inputs"
  summary+=("$line")
  echo "$line"
  if [ "$status" -ne 0 ] || grep -qE '^==[0-9]+==ERROR|runtime error|property broken|deadly signal' "$log"; then
    failed+=("$target")
    echo "-- $target FAILED (exit $status); log: $log"
    grep -E 'ERROR|runtime error|property broken|deadly signal|Test unit written|SUMMARY' "$log" | head -20
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "== fuzz failures: ${failed[*]}"
  exit 1
fi
echo "== fuzz clean"
