#!/usr/bin/env bash
# The layer check on a small tree of two floors: it passes while every include points down or
# across, and names the file and line of an include that points up or out of the program.
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/low" "$work/high/sub" "$work/tools"
printf 'low   low\nhigh  high high/sub\n' >"$work/LAYERS"
printf '#include "low/a.h"\n' >"$work/low/b.h"
printf '#include "low/a.h"\n#include "high/sub/c.h"\n#include "d.h"\n' >"$work/high/c.cpp"
printf '#include "high/c.h"\n' >"$work/high/sub/c.h"
printf '#include "high/c.h"\n' >"$work/tools/t.cpp"  # outside the table: anything goes

"$check" "$work" >"$work/out.txt" || { echo "a clean tree failed:"; cat "$work/out.txt"; exit 1; }

printf '// a hook would do\n#include "high/sub/c.h"\n' >>"$work/low/b.h"
printf '#include "tools/t.h"\n' >"$work/low/e.cpp"
if "$check" "$work" >"$work/out.txt"; then echo "an upward include passed"; exit 1; fi
grep -q '^low/b.h:3: includes "high/sub/c.h" of a higher floor$' "$work/out.txt" ||
  { echo "the upward include was not named:"; cat "$work/out.txt"; exit 1; }
grep -q '^low/e.cpp:1: includes "tools/t.h", which is outside the program$' "$work/out.txt" ||
  { echo "the include out of the program was not named:"; cat "$work/out.txt"; exit 1; }
[ "$(wc -l <"$work/out.txt")" -eq 2 ] || { echo "more than the two were named:"; cat "$work/out.txt"; exit 1; }
echo "the layer check passes a clean tree and names what points up"
