#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh

# No include of the program may point to a higher floor of the layer table.
scripts/check_layers.sh

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
[ -f build/test/CMakeCache.txt ] ||
  echo "First build of everything with the sanitizers in build/test: this takes a few minutes."
# Optimised (-O1, as the sanitizers advise; it also finds the warnings that need the optimiser's
# analysis) and with every warning an error.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVERDANT_SANITIZE=ON -DVERDANT_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build build/test -j "$(nproc)"
cd build/test
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
if [ "$status" != 0 ]; then
  cp Testing/Temporary/LastTest.log first-run.log
  cp Testing/Temporary/LastTestsFailed.log first-run-failed.log
  # A failure that does not come back when its tests run again, alone, is reported but does
  # not fail the run.
  echo "---- the failed tests, run again one at a time ----"
  verdict="They failed again."
  if ctest --rerun-failed --output-on-failure; then
    verdict="Intermittent failure: these tests failed once and passed when run again."
    status=0
  fi
  # A long output is seen cut in its middle by some viewers: the end of each first failure last.
  while read -r failed; do
    name=${failed#*:}
    echo "---- the end of the first output of $name ----"
    awk -v name="$name" '$0 ~ "^[0-9]+/[0-9]+ Test: " name "$" { found = 1 }
      found && /^Output:/ { keep = 1; n = 0; next }
      keep && /^<end of output>/ { exit }
      keep { lines[n++ % 60] = $0 }
      END { for (i = (n > 60 ? n - 60 : 0); i < n; i++) print lines[i % 60] }' first-run.log
  done <first-run-failed.log
  echo "$verdict"
fi
exit "$status"
