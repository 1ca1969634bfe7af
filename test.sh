#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh

# No include of the program may point to a higher floor of the layer table.
tools/check_layers.sh

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
[ -f build/test/CMakeCache.txt ] ||
  echo "First build of everything with the sanitizers in build/test: this takes a few minutes."
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVERDANT_SANITIZE=ON >/dev/null
cmake --build build/test -j "$(nproc)"
cd build/test
ctest --output-on-failure -j "$(nproc)"
