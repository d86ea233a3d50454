#!/usr/bin/env bash
# Runs a Windows test program under Wine: the project's Wine prefix, and a virtual X
# display unless one is set already. Further arguments that name files are handed
# over as Windows paths.
# Usage: tests/win32/run_ui_tests.sh <program.exe> [file or argument ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/wine-env.sh"
wine_prefix_setup
[ -n "${DISPLAY:-}" ] || xvfb_start

program=$1
shift
args=()
for a in "$@"; do
  if [ -e "$a" ]; then args+=("$(winepath -w "$a" 2>/dev/null)"); else args+=("$a"); fi
done
timeout --kill-after=5 "${MORVANE_UI_TIMEOUT:-90}" wine "$program" "${args[@]}"
