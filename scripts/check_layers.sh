#!/usr/bin/env bash
# Reports every include of the program that points to a higher floor of the layer table, or
# out of the program, and fails if there is one.
#   check_layers.sh [root]   (default: the repository this script is in)
set -u
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
[ -f LAYERS ] || { echo "check_layers: no LAYERS file in $root" >&2; exit 2; }

# "folder level" lines, deepest folders first so that the longest prefix matches.
table=$(awk '!/^#/ && NF >= 2 { for (i = 2; i <= NF; ++i) print $i, NR }' LAYERS |
  awk '{ print length($1), $0 }' | sort -rn | cut -d' ' -f2-)
folders=$(awk '!/^#/ && NF >= 2 { for (i = 2; i <= NF; ++i) print $i }' LAYERS)

existing=""
for f in $folders; do [ -d "$f" ] && existing="$existing $f"; done
[ -n "$existing" ] || { echo "check_layers: none of the folders of LAYERS exists" >&2; exit 2; }

# shellcheck disable=SC2086
grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $existing |
  awk -v table="$table" '
    BEGIN {
      n = split(table, rows, "\n")
      for (i = 1; i <= n; ++i) { split(rows[i], f, " "); folder[i] = f[1]; level[i] = f[2] }
    }
    # The floor of a path: that of the deepest table folder holding it, 0 for none.
    function floor_of(path,   i, dir) {
      dir = path
      sub(/\/[^\/]*$/, "", dir)
      if (dir == path) dir = ""
      for (i = 1; i <= n; ++i)
        if (dir == folder[i] || index(dir, folder[i] "/") == 1) return level[i]
      return 0
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = floor_of(file)
      if (index(target, "/") == 0) next  # a file beside it
      to = floor_of(target)
      if (to == 0) {
        printf "%s:%s: includes \"%s\", which is outside the program\n", file, line, target
        bad = 1
      } else if (to > from) {
        printf "%s:%s: includes \"%s\" of a higher floor\n", file, line, target
        bad = 1
      }
    }
    END { exit bad ? 1 : 0 }'
status=$?
[ $status -eq 0 ] && echo "layers: every include points down or across"
exit $status
