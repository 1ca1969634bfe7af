#!/usr/bin/env bash
# Builds the game, writes the demo installation and starts the game on it.
# Extra arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh

[ -f build/release/CMakeCache.txt ] ||
  echo "First build of the game in build/release: this takes a few minutes."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVERDANT_TESTS=OFF >/dev/null
# Only what this runs: the game, its error viewer and the data tool.
cmake --build build/release -j "$(nproc)" --target verdant verdant-error verdant-data
# The course photos are kept between runs: an unchanged course is not rendered again.
VERDANT_PHOTO_CACHE="$PWD/build/photo-cache" build/release/tools/verdant-data build/demo

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${VERDANT_HEADLESS:-}" ]; then
  echo "No display found: running headless."
  export VERDANT_HEADLESS=1
fi
if [ -z "${VERDANT_INPUT_SCRIPT:-}" ]; then
  if [ "${VERDANT_HEADLESS:-}" = 1 ]; then
    # Headless, only an input script can end the run: this one ends it after five seconds,
    # and the last frame is kept.
    printf '# written by play.sh\n5000 quit\n' >build/demo/headless.txt
    export VERDANT_INPUT_SCRIPT="$PWD/build/demo/headless.txt"
    export VERDANT_FRAME_DUMP="${VERDANT_FRAME_DUMP:-$PWD/build/demo/frame.png}"
    echo "The run ends after five seconds; its last frame goes to $VERDANT_FRAME_DUMP."
  else
    echo "Leave the game by the main menu's Quit button (or Ctrl-C in this terminal)."
  fi
fi
cd build/demo/verdant
exec ../../release/verdant "$@"
