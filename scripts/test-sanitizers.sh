#!/usr/bin/env bash
# Builds the whole native tree a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan) and runs every test suite there.
# Any report ends the process, so a clean ctest run means no finding.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# _GLIBCXX_ASSERTIONS adds bounds checks to operator[] of the standard containers
# without changing their layout.
# The seeded random runs are many times slower here: 10 seeds in each half (the count is
# written into the tests when they are configured).
export MORVANE_RANDOM_SEEDS="${MORVANE_RANDOM_SEEDS:-10}"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build build/asan -j"$jobs"

# Death tests fork and end the child with _Exit: no leak check runs there, and none
# is wanted. The parent still checks for leaks at its own exit.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
(cd build/asan && ctest --output-on-failure -j"$jobs")
echo "== sanitizer run clean"
