#!/usr/bin/env bash
# Fails when a floor's library calls a function that only a higher floor defines: every
# library is given from the ground up, and the undefined symbols of each are looked up among
# the symbols the libraries above it define.
#   check_floor_symbols.sh lib1.a lib2.a ...
set -u
libs=("$@")
status=0
# Each library's defined and undefined symbols, read once.
symbols=$(mktemp -d)
trap 'rm -rf "$symbols"' EXIT
for ((i = 0; i < ${#libs[@]}; ++i)); do
  [ -f "${libs[i]}" ] || continue  # a floor without sources yet
  nm --defined-only --extern-only "${libs[i]}" 2>/dev/null | awk 'NF == 3 { print $3 }' |
    sort -u >"$symbols/defined.$i"
  nm --undefined-only "${libs[i]}" 2>/dev/null | awk '{ print $NF }' | sort -u >"$symbols/wanted.$i"
done
defined() { [ -f "$symbols/defined.$1" ] && cat "$symbols/defined.$1"; }
for ((i = 0; i < ${#libs[@]}; ++i)); do
  low=${libs[i]}
  [ -f "$low" ] || continue
  above=$(for ((j = i + 1; j < ${#libs[@]}; ++j)); do defined "$j"; done | sort -u)
  own=$(for ((j = 0; j <= i; ++j)); do defined "$j"; done | sort -u)
  up=$(comm -12 "$symbols/wanted.$i" <(echo "$above") | comm -23 - <(echo "$own"))
  if [ -n "$up" ]; then
    status=1
    echo "$(basename "$low") calls what only a higher floor defines:"
    echo "$up" | c++filt | sed 's/^/  /'
  fi
done
[ $status -eq 0 ] && echo "floors: no library calls a higher one"
exit $status
