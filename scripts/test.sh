#!/usr/bin/env bash
# The whole test run: installs what is missing, then
#   1. native build (the benchmarks and tools included) and tests (core and control logic
#      on the in-memory platform); every Python and shell script must at least parse
#   2. the same suites under AddressSanitizer and UndefinedBehaviorSanitizer
#   3. short fuzz runs of the BMP loader, the classifier and the text conversions
#   4. Windows build; its test suites, the Win32 layer and the real program under Wine
#   5. the release zip, built twice from two copies of the tree: the same bytes
#   6. end-to-end: morvane.exe plays the practice board under Wine, and the faults
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS
jobs=$(nproc)
# Each stage's own duration is printed when it ends, and all of them at the end.
stage_name=""
stage_start=$SECONDS
durations=()
end_stage() {
  [ -n "$stage_name" ] || return 0
  local took=$((SECONDS - stage_start))
  echo "-- $stage_name: $took s"
  durations+=("$(printf '%6d s  %s' "$took" "$stage_name")")
}
stage() {
  end_stage
  stage_name=$1
  stage_start=$SECONDS
  echo; echo "== $1 (from $((SECONDS - start)) s)"
}

stage "packages"
./scripts/deps.sh

stage "native build and tests"
# Every target is built somewhere in this run, so that one that stops compiling fails it:
# here the benchmarks (run only by scripts/bench.sh) and tools; the fuzz targets in
# scripts/fuzz.sh; the Windows benchmarks and tools with the Windows build.
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DMORVANE_BENCHMARKS=ON >/dev/null
cmake --build build/native -j"$jobs"
git ls-files -z '*.py' | xargs -0 python3 -c '
import sys
for path in sys.argv[1:]:
    compile(open(path, encoding="utf-8").read(), path, "exec")'
git ls-files -z '*.sh' | xargs -0 -n1 bash -n
(cd build/native && ctest --output-on-failure -j"$jobs")

stage "sanitizers"
./scripts/test-sanitizers.sh

stage "fuzzing, short"
./scripts/fuzz.sh --short

stage "Windows build and tests (Wine)"
source scripts/wine-env.sh
wine_prefix_setup
cmake -S . -B build/win -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" --no-warn-unused-cli >/dev/null
cmake --build build/win -j"$jobs"
xvfb_start
(cd build/win && ctest --output-on-failure)

stage "release: built twice in two folders, the same bytes"
./scripts/release-check.sh

stage "end to end (Wine)"
python3 tests/e2e/e2e.py --build build/win
if [ -f tests/e2e/faults.py ]; then
  python3 tests/e2e/faults.py --build build/win
fi

end_stage
echo
printf '%s\n' "${durations[@]}"
echo "== all tests passed in $((SECONDS - start)) s"
