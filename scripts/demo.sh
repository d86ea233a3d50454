#!/usr/bin/env bash
# The demo: installs what is missing, builds, and shows morvane.exe clearing a full
# practice board under Wine at the fastest pace. With DISPLAY set it plays there so you
# can watch; otherwise on a private virtual display. Screenshots go to out/demo/, with
# demo.png: the game being played and the tool's window side by side.
#   scripts/demo.sh --picture docs/demo.png   also makes that the README's picture
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

./scripts/deps.sh
echo "== building"
cmake -S . -B build/win -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" --no-warn-unused-cli >/dev/null
cmake --build build/win -j"$jobs" --target morvane practice_board e2e_user >/dev/null

source scripts/wine-env.sh
wine_prefix_setup
[ -n "${DISPLAY:-}" ] && export MORVANE_USE_DISPLAY=1
xvfb_start
echo "== playing on display $DISPLAY"
python3 tools/demo/demo.py --build build/win --out out/demo "$@"
