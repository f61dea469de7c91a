#!/bin/sh
# Keeps the source folders layered: reads every #include "..." line under the given
# source folder and names each one that points the wrong way.
#   base/    includes only base/
#   state/   includes only base/ and state/
#   world/, render/, replay/, sound/, player/, behaviours/ include none of host/,
#            frontend/, platform/, launcher/, io/
# An include without a folder ("x.h") is taken to be from the including file's folder.
# Exit status 0 when every include is allowed, 1 when any is not, 2 on bad usage.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: check_layering.sh SOURCE_FOLDER (the folder that holds base/, state/, ...)" >&2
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
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    rel = substr(FILENAME, length(root) + 1)
    split(rel, parts, "/")
    from = parts[1]
    match($0, /"[^"]*"/)
    inc = substr($0, RSTART + 1, RLENGTH - 2)
    if (index(inc, "/") == 0) to = from
    else { split(inc, ip, "/"); to = ip[1] }
    why = ""
    if (from == "base" && to != "base") why = "base/ may include only base/"
    else if (from == "state" && to != "base" && to != "state") why = "state/ may include only base/ and state/"
    else if (from ~ /^(world|render|replay|sound|player|behaviours)$/ && to ~ /^(host|frontend|platform|launcher|io)$/)
      why = from "/ may not include " to "/"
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
