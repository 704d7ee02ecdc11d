#!/usr/bin/env bash
# Sets up what is missing, builds the game in Release and starts it. Extra arguments go to the
# game (for example: ./run.sh --headless --quit-after 5 --screenshot 4:home.png).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ts_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTS_BUILD_TESTS=OFF -DTS_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target twinsight
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset). Run headless instead: ./run.sh --headless --quit-after 10 --screenshot 6:home.png" >&2
  exit 1
fi
exec build/release/app/twinsight "$@"
