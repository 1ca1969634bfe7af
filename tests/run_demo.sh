#!/usr/bin/env bash
# Copies the demo installation the data tool wrote and runs the real program on the copy,
# headless on the virtual clock, each run ended by an input script's quit once the main loop
# runs: once with nothing else, once with every save folder but the players' removed, and once
# with mouse and key events for the main loop and the frame dumped at the end.
#   run_demo.sh <demo installation> <program> <work folder> [--disc-only] [program arguments...]
# --disc-only removes the loose course data first, so that the course disc must be found.
set -u
demo=$1 program=$2 work=$3
shift 3
rm -rf "$work"
cp -R "$demo" "$work" || { echo "cannot copy the demo installation $demo"; exit 1; }
for bank in PHYSICAL AMBIENTS COMMENTS; do
  [ -s "$work/verdant/SFX/$bank.22C" ] || { echo "no sample bank SFX/$bank.22C"; exit 1; }
done
# The intro's sting, 240 x 170 (the width and height in bytes 6 to 9 of its header).
[ "$(od -An -tu2 -j6 -N4 "$work/verdant/STING.QVF" 2>/dev/null | tr -s ' ')" = " 240 170" ] ||
  { echo "no sting STING.QVF of 240 x 170"; exit 1; }
if [ "${1:-}" = --disc-only ]; then
  shift
  rm -rf "$work/verdant/course01"
fi
cd "$work/verdant"
export VERDANT_HEADLESS=1 VERDANT_CLOCK=virtual VERDANT_LOCK_FILE="$work/instance.lock"
unset VERDANT_DRIVES

# A run that the quit does not end is stopped and fails.
run() {
  timeout 60 "$program" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt"
  status=$?
  cat "$work/stdout.txt" "$work/stderr.txt"
  [ $status -ne 124 ] || { echo "the main loop did not end"; exit 1; }
  [ $status -eq 0 ] || { echo "exit status $status"; exit 1; }
  [ ! -e error.txt ] || { echo "error.txt was written:"; cat error.txt; exit 1; }
  grep -q "Initialising memory." "$work/stdout.txt" || { echo "the game main did not run"; exit 1; }
  ! grep -q "^\[The Verdant\]" "$work/stderr.txt" || { echo "a message box was shown"; exit 1; }
}

printf '# ends the main loop\n300 quit\n' >"$work/quit.txt"
VERDANT_INPUT_SCRIPT="$work/quit.txt" run "$@"
[ ! -s "$work/stderr.txt" ] || { echo "unexpected messages on standard error"; exit 1; }
# Sound starts on the virtual device with its three banks, in this order.
banks=$(grep "^Loading file:" "$work/stdout.txt" | tr '\n' ' ')
[ "$banks" = "Loading file: SFX/PHYSICAL.22C Loading file: SFX/COMMENTS.22C Loading file: SFX/AMBIENTS.22C " ] ||
  { echo "the sample banks were not loaded in order: $banks"; exit 1; }
echo "start-up with sound, main loop and shutdown ran cleanly"

# The start-up music plays from the game main's start until the shutdown stops it.
VERDANT_AUDIO_CAPTURE="$work/capture.wav" VERDANT_INPUT_SCRIPT="$work/quit.txt" run "$@"
[ -s "$work/capture.wav" ] && [ -n "$(tail -c +45 "$work/capture.wav" | tr -d '\000' | head -c 1)" ] ||
  { echo "the start-up music was not heard"; exit 1; }
echo "the start-up music played"

# SDL's audio with a driver that does not exist: the game runs on without sound.
VERDANT_AUDIO=sdl SDL_AUDIODRIVER=no-such-driver VERDANT_INPUT_SCRIPT="$work/quit.txt" run "$@"
! grep -q "^Loading file:" "$work/stdout.txt" || { echo "sound started without a device"; exit 1; }
grep -q "no sound" "$work/stderr.txt" || { echo "the missing sound device was not named"; exit 1; }
echo "without a sound device: ran cleanly"

# The start-up makes the save folders that are missing and leaves the players' files alone.
rm -rf SAVED/SHOTS SAVED/GAMES SAVED/ROUNDS SAVED/TEMP
VERDANT_INPUT_SCRIPT="$work/quit.txt" run "$@"
for folder in SHOTS GAMES ROUNDS TEMP PLAYERS; do
  [ -d "SAVED/$folder" ] || { echo "the save folder SAVED/$folder was not made"; exit 1; }
done
for player in 00000001 00000002 00000003 00000004; do
  cmp -s "$demo/verdant/SAVED/PLAYERS/$player.PLR" "SAVED/PLAYERS/$player.PLR" ||
    { echo "the player file $player.PLR changed"; exit 1; }
done
echo "the save folders were made again, the players' files kept"

printf '# the pointer moves over the root window, a key goes to it, then the run ends\n' >"$work/input.txt"
printf '1000 move 3 -2\n+100 key escape tap\n+100 button 1 tap\n+300 quit\n' >>"$work/input.txt"
VERDANT_INPUT_SCRIPT="$work/input.txt" VERDANT_FRAME_DUMP="$work/frame.png" run "$@"
[ ! -s "$work/stderr.txt" ] || { echo "unexpected messages on standard error"; exit 1; }
[ "$(head -c 8 "$work/frame.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "no frame was dumped"; exit 1; }
echo "with an input script and a frame dump: ran cleanly"
