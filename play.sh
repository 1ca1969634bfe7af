#!/usr/bin/env bash
# Builds the game, writes the demo installation and starts the game on it.
# Extra arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVERDANT_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
build/release/tools/verdant-data build/demo

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${VERDANT_HEADLESS:-}" ]; then
  echo "No display found: running headless."
  export VERDANT_HEADLESS=1
fi
cd build/demo/verdant
exec ../../release/verdant "$@"
