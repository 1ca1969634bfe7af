#!/usr/bin/env bash
# Writes a fresh demo installation and runs the real program on it, headless.
#   run_demo.sh <data tool> <program> <work folder>
set -u
tool=$1 program=$2 work=$3
rm -rf "$work"
"$tool" --quick "$work" >/dev/null || { echo "the data tool failed"; exit 1; }
cd "$work/verdant"
export VERDANT_HEADLESS=1 VERDANT_LOCK_FILE="$work/instance.lock"
"$program" -j >"$work/stdout.txt" 2>"$work/stderr.txt"
status=$?
cat "$work/stdout.txt" "$work/stderr.txt"
[ $status -eq 0 ] || { echo "exit status $status"; exit 1; }
[ ! -e error.txt ] || { echo "error.txt was written:"; cat error.txt; exit 1; }
grep -q "Initialising memory." "$work/stdout.txt" || { echo "the game main did not run"; exit 1; }
echo "start-up and shutdown ran cleanly"
