#!/usr/bin/env bash
# Builds the whole native tree a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan) and runs every test suite there but the bulk of
# the seeded random runs: a seed costs some 6 s here, and the replays of the runs that went
# wrong (RandomRun.Replays, in logic_tests) take the same paths. Optimised lightly (-O1,
# line tables only): the build is most of this stage's time.
# Any report ends the process, so a clean ctest run means no finding.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# _GLIBCXX_ASSERTIONS adds bounds checks to operator[] of the standard containers
# without changing their layout.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build build/asan -j"$jobs"

# Death tests fork and end the child with _Exit: no leak check runs there, and none
# is wanted. The parent still checks for leaks at its own exit.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
(cd build/asan && ctest --output-on-failure -j"$jobs" -E '^random_runs')
echo "== sanitizer run clean"
