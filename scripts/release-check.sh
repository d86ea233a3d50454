#!/usr/bin/env bash
# Builds the release twice, from two copies of this tree in two different folders
# (build/repro/a and build/repro/second/b), and checks that morvane.exe and the zip come
# out byte for byte the same, with no folder of either build inside. Part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
repro=$root/build/repro

# The date of the commit in both: the copies hold no git history.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

rm -rf "$repro"
zips=()
forbid=()
for copy in "$repro/a" "$repro/second/b"; do
  mkdir -p "$copy"
  # The tree as it is, uncommitted changes included, without build output.
  git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
  (cd "$copy" && ./scripts/release.sh | sed -n 's/^  sha256 /  /p')
  zips+=("$(ls "$copy"/dist/morvane-*-win64.zip)")
  forbid+=(--forbid "$copy")
done
cmp "$repro/a/build/release/morvane.exe" "$repro/second/b/build/release/morvane.exe"
python3 tools/release/check_release.py --changelog CHANGELOG.md --cmake CMakeLists.txt \
  "${forbid[@]}" "${zips[@]}"
