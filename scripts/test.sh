#!/usr/bin/env bash
# The whole test run: installs what is missing, builds natively and for Windows,
# and runs every suite (the Windows ones under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS
jobs=$(nproc)

./scripts/deps.sh

echo "== native build and tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j"$jobs"
(cd build/native && ctest --output-on-failure)

echo "== Windows build and tests (Wine)"
source scripts/wine-env.sh
wine_prefix_setup
cmake -S . -B build/win -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" --no-warn-unused-cli >/dev/null
cmake --build build/win -j"$jobs"
xvfb_start
(cd build/win && ctest --output-on-failure)

echo "== all tests passed in $((SECONDS - start)) s"
