#!/bin/sh
# The raw-id check itself: on a small tree with one raw number of each kind in each
# place it looks (and the named forms beside them) it must fail and name exactly
# those lines, and it must never report the id tables themselves.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/planted" || exit 1
out=$(sh "$here/check_raw_ids.sh" src)
rc=$?
if [ "$rc" -ne 1 ]; then
  echo "expected exit status 1 on the planted tree, got $rc"
  echo "$out"
  exit 1
fi
if [ "$out" != "$(cat expected.txt)" ]; then
  echo "the planted raw ids were not reported as expected"
  echo "--- got:"; echo "$out"
  echo "--- expected:"; cat expected.txt
  exit 1
fi
# Bad usage gets a message, not a pass.
if sh "$here/check_raw_ids.sh" "$here/planted/no-such-folder" 2>/dev/null; then
  echo "a missing folder passed the check"
  exit 1
fi
echo "planted raw ids found"
