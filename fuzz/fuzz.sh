#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, and fuzzes one target or all of them, seeded with
# the files the data tool writes (fuzz/seeds.sh) and the stored regressions.
#   fuzz/fuzz.sh [-t seconds] [-j jobs] [target...]
# -t: how long each target runs (default 60); -j: how many targets run at once (default: every
# core). Without a target name every target runs. What each target finds stays in
# build/fuzz/corpus/<target>/ for the next run; a crashing input is written to
# build/fuzz/crashes/<target>/ (copy it into fuzz/regressions/<target>/ to keep it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60 jobs=$(nproc)
while getopts "t:j:h" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; [ "$option" = h ]; exit ;;
  esac
done
shift $((OPTIND - 1))

. scripts/deps.sh
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q "install ok installed" ||
    { echo "fuzz.sh needs the Debian packages clang-14 and libclang-rt-14-dev"; exit 1; }
done
build=build/fuzz
[ -f $build/CMakeCache.txt ] ||
  echo "First build of the fuzz targets with clang and the sanitizers in $build: this takes a few minutes."
cmake -S . -B $build -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDANT_SANITIZE=ON -DVERDANT_FUZZ=ON \
  -DVERDANT_TESTS=OFF -DVERDANT_BENCHMARKS=OFF >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls fuzz/targets | sed -n 's/\.cpp$//p'))
for target in "${targets[@]}"; do
  [ -f "fuzz/targets/$target.cpp" ] ||
    { echo "no fuzz target $target; the targets are:" $(ls fuzz/targets | sed -n 's/\.cpp$//p'); exit 2; }
done
cmake --build $build -j "$(nproc)" --target verdant-data "${targets[@]/#/fuzz-}" >$build/build.log 2>&1 ||
  { tail -30 $build/build.log; exit 1; }

rm -rf $build/demo-data
$build/tools/verdant-data --quick $build/demo-data >/dev/null
fuzz/seeds.sh $build/tools/verdant-data $build/demo-data $build/seeds

# Runs one target for the time given, in a folder of its own (where any file the program
# writes lands), and says whether it crashed.
run_target() {
  local target=$1 root=$PWD
  local work=$root/$build/work/$target crashes=$root/$build/crashes/$target
  mkdir -p "$work" "$root/$build/corpus/$target" "$crashes"
  cd "$work"
  if VERDANT_HEADLESS=1 "$root/$build/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=20 \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$root/$build/corpus/$target" "$root/$build/seeds/$target" \
      $( [ -d "$root/fuzz/regressions/$target" ] && echo "$root/fuzz/regressions/$target" ) \
      >"$work/fuzz.log" 2>&1; then
    echo "$target: no crash ($(grep -o 'stat::number_of_executed_units: [0-9]*' fuzz.log | grep -o '[0-9]*$') runs)"
  else
    echo "$target: CRASHED, see $work/fuzz.log and $crashes/"
  fi
}
export -f run_target
export build seconds
echo "Fuzzing ${#targets[@]} target(s) for $seconds s each, $jobs at a time."
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'
