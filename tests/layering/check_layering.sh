#!/bin/sh
# Keeps the source folders layered. The top-level folders under src/ stand in one
# order, from the bottom up:
#   core audio replay engine gfx actors bosses stages ui game io platform
# A file may include from its own folder and from folders below it, never from one
# above. An include without a folder ("x.h") is taken to be from the including
# file's folder; "dialogue/" and "lang/" are the generated dialogue and text headers,
# usable by all.
# Exit status 0 when every include is allowed, 1 when any is not, 2 on bad usage.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: check_layering.sh SOURCE_FOLDER (the folder that holds core/, engine/, ...)" >&2
  exit 2
fi
src=${1%/}
files=$(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | LC_ALL=C sort)
if [ -z "$files" ]; then
  echo "check_layering.sh: no source files under $src" >&2
  exit 2
fi
# One awk over all files (the list is a few hundred names), so one verdict.
# shellcheck disable=SC2086
awk -v root="$src/" '
  BEGIN {
    n = split("core audio replay engine gfx actors bosses stages ui game io platform", order, " ")
    for (k = 1; k <= n; k++) level[order[k]] = k
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    rel = substr(FILENAME, length(root) + 1)
    split(rel, parts, "/")
    from = parts[1]
    match($0, /"[^"]*"/)
    inc = substr($0, RSTART + 1, RLENGTH - 2)
    if (index(inc, "/") == 0) to = from
    else { split(inc, ip, "/"); to = ip[1] }
    why = ""
    if (!(from in level)) why = "file in a folder outside the layer list (" from "/)"
    else if (to == "dialogue" || to == "lang") why = ""
    else if (!(to in level)) why = "include from a folder outside the layer list (" to "/)"
    else if (level[to] > level[from]) why = from "/ may not include " to "/, which sits above it"
    if (why != "") {
      printf "%s:%d: %s: #include \"%s\"\n", FILENAME, FNR, why, inc
      bad++
    }
    checked++
  }
  END {
    if (bad) { printf "%d include(s) against the layering (of %d checked)\n", bad, checked; exit 1 }
    printf "layering kept: %d includes checked\n", checked
  }
' $files
