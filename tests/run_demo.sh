#!/usr/bin/env bash
# Writes a fresh demo installation and runs the real program on it, headless: once as it is,
# once driven by an input script that does nothing, with the frame dumped at the end.
#   run_demo.sh <data tool> <program> <work folder> [--disc-only] [program arguments...]
# --disc-only removes the loose course data first, so that the course disc must be found.
set -u
tool=$1 program=$2 work=$3
shift 3
rm -rf "$work"
"$tool" --quick "$work" >/dev/null || { echo "the data tool failed"; exit 1; }
if [ "${1:-}" = --disc-only ]; then
  shift
  rm -rf "$work/verdant/course01"
fi
cd "$work/verdant"
export VERDANT_HEADLESS=1 VERDANT_LOCK_FILE="$work/instance.lock"
unset VERDANT_DRIVES

run() {
  "$program" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt"
  status=$?
  cat "$work/stdout.txt" "$work/stderr.txt"
  [ $status -eq 0 ] || { echo "exit status $status"; exit 1; }
  [ ! -e error.txt ] || { echo "error.txt was written:"; cat error.txt; exit 1; }
  grep -q "Initialising memory." "$work/stdout.txt" || { echo "the game main did not run"; exit 1; }
  ! grep -q "^\[The Verdant\]" "$work/stderr.txt" || { echo "a message box was shown"; exit 1; }
}

run "$@"
echo "start-up and shutdown ran cleanly"

printf '# nothing that changes the start-up\n5000 move 3 -2\n+100 key escape tap\n' >"$work/input.txt"
VERDANT_INPUT_SCRIPT="$work/input.txt" VERDANT_FRAME_DUMP="$work/frame.png" run "$@"
[ ! -s "$work/stderr.txt" ] || { echo "unexpected messages on standard error"; exit 1; }
[ "$(head -c 8 "$work/frame.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "no frame was dumped"; exit 1; }
echo "with an input script and a frame dump: ran cleanly"
