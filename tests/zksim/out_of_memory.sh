#!/usr/bin/env bash
# Runs zksim's stage one under shrinking address-space limits. Whatever allocation
# fails first (a picture, the stage's work picture, the game itself), the run ends
# with a message and status 1 or 2; before, a std::bad_alloc while loading aborted it.
set -u
ZKSIM="$1"
fail() { echo "FAIL: $*"; exit 1; }
# The sanitizers reserve far more address space than any limit here allows.
if grep -q '__asan_init' "$ZKSIM"; then echo "skipped: zksim is built with AddressSanitizer"; exit 77; fi
messages=0
for kb in 80000 70000 60000 50000 40000 30000 20000; do
  err="$( (ulimit -v "$kb"; "$ZKSIM" --stage 1 --frames 5 2>&1 >/dev/null) )"; st=$?
  [ $st -eq 127 ] && continue  # the program itself could not be loaded in that little
  [ $st -le 2 ] || fail "with $kb kB zksim ended with status $st: $err"
  if [ $st -eq 1 ] && echo "$err" | grep -q 'zksim: error: .*\(out of memory\|bad_alloc\)'; then messages=$((messages + 1)); fi
done
[ $messages -gt 0 ] || fail "no limit made zksim report running out of memory"
echo "zksim out of memory: $messages limits ended with a message"
