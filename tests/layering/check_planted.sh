#!/bin/sh
# The layering check itself: on a small tree with four includes against the layering
# (and allowed ones beside them, an indented include and one without a folder) it
# must fail and name exactly those four, with file and line.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/planted" || exit 1
out=$(sh "$here/check_layering.sh" src)
rc=$?
if [ "$rc" -ne 1 ]; then
  echo "expected exit status 1 on the planted tree, got $rc"
  echo "$out"
  exit 1
fi
if [ "$out" != "$(cat expected.txt)" ]; then
  echo "the planted violations were not reported as expected"
  echo "--- got:"; echo "$out"
  echo "--- expected:"; cat expected.txt
  exit 1
fi
# Bad usage gets a message, not a pass.
if sh "$here/check_layering.sh" "$here/planted/no-such-folder" 2>/dev/null; then
  echo "a missing folder passed the check"
  exit 1
fi
echo "planted violations found"
