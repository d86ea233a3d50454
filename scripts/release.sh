#!/usr/bin/env bash
# The release: builds morvane.exe from scratch in a build folder of its own
# (build/release, emptied first) and writes dist/morvane-<version>-win64.zip with
# morvane.exe, 使用说明.txt, README.txt, LICENSE and SHA256SUMS; then checks the zip
# (tools/release/check_release.py: among other things, that the changelog's first heading,
# the project version, the zip's name, and morvane.exe's manifest and version block name
# one version) and prints its checksum and morvane.exe's; the zip's also goes to dist/<zip>.sha256.
#
# Reproducible: the same commit gives the same morvane.exe and zip, byte for byte, in
# any folder (on the same Debian release, whose compilers and zlib are part of the
# input). The zip's entries carry the commit's date; SOURCE_DATE_EPOCH overrides it.
# scripts/release-check.sh builds it twice, in two folders, and compares.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release
dist=$root/dist

./scripts/deps.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
    echo "release: not a git clone; set SOURCE_DATE_EPOCH to the commit's date" >&2
    exit 1
  }
fi
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "release: warning: uncommitted changes; this zip is not the commit's"
fi

echo "== release build ($build)"
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" --no-warn-unused-cli >/dev/null
cmake --build "$build" -j"$(nproc)" --target morvane >/dev/null

echo "== release zip"
python3 tools/release/make_release.py --build "$build" --dist "$dist" --date "$SOURCE_DATE_EPOCH"
version=$(cat "$build/generated/version.txt")
python3 tools/release/check_release.py --changelog CHANGELOG.md --cmake CMakeLists.txt \
  --forbid "$root" --forbid "$build" "$dist/morvane-$version-win64.zip" >/dev/null
