#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and demos with.
# Idempotent and quiet: nothing happens when all is there.
set -euo pipefail

packages=(
  # native build and tests
  git cmake make g++ zlib1g-dev googletest libbenchmark-dev valgrind
  clang libclang-rt-14-dev
  # Windows build
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev binutils-mingw-w64-x86-64
  # running it: Wine on a virtual display, Wine's own fonts (the title bar buttons are
  # drawn with its Marlett), a Chinese font, screenshots
  wine wine64 fonts-wine xvfb xauth x11-utils fonts-wqy-microhei imagemagick python3
  # a hand at the mouse in the end-to-end tests: X pointer motion
  xdotool
  # the release: unzip to list what the zip holds
  unzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
