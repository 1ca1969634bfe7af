#!/usr/bin/env bash
# Fails when a floor's library calls a function that only a higher floor defines: every
# library is given from the ground up, and the undefined symbols of each are looked up among
# the symbols the libraries above it define.
#   check_floor_symbols.sh lib1.a lib2.a ...
set -u
libs=("$@")
status=0
defined() { nm --defined-only --extern-only "$1" 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u; }
for ((i = 0; i < ${#libs[@]}; ++i)); do
  low=${libs[i]}
  [ -f "$low" ] || continue  # a floor without sources yet
  above=$(for ((j = i + 1; j < ${#libs[@]}; ++j)); do [ -f "${libs[j]}" ] && defined "${libs[j]}"; done | sort -u)
  own=$(for ((j = 0; j <= i; ++j)); do [ -f "${libs[j]}" ] && defined "${libs[j]}"; done | sort -u)
  wanted=$(nm --undefined-only "$low" 2>/dev/null | awk '{ print $NF }' | sort -u)
  up=$(comm -12 <(echo "$wanted") <(echo "$above") | comm -23 - <(echo "$own"))
  if [ -n "$up" ]; then
    status=1
    echo "$(basename "$low") calls what only a higher floor defines:"
    echo "$up" | c++filt | sed 's/^/  /'
  fi
done
[ $status -eq 0 ] && echo "floors: no library calls a higher one"
exit $status
