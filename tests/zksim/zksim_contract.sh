#!/usr/bin/env bash
# Exit statuses, the summary line, the hash and the outputs of zksim.
set -u
ZKSIM="$1"
STAGES="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$ZKSIM" --stages "$STAGES" >/dev/null 2>&1; [ $? -eq 2 ] || fail "missing --stage must be a usage error"
"$ZKSIM" --stages "$STAGES" --stage 1 --frames x >/dev/null 2>&1; [ $? -eq 2 ] || fail "bad --frames must be a usage error"
"$ZKSIM" --stages "$STAGES" --stage 1 --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown option must be a usage error"
"$ZKSIM" --stages "$STAGES" --stage 7 >/dev/null 2>&1; [ $? -eq 2 ] || fail "a missing script must be a usage error"
printf '1 0 0 1\n2 nonsense\n' > "$TMP/bad_input.txt"
"$ZKSIM" --stages "$STAGES" --stage 1 --input "$TMP/bad_input.txt" >/dev/null 2>&1; [ $? -eq 2 ] || fail "a bad input file must be a usage error"

out="$("$ZKSIM" --stages "$STAGES" --stage 1 --frames 30 --hash --png "$TMP/f.png" 2>/dev/null)" || fail "a clean run must exit 0"
echo "$out" | tail -1 | grep -qx 'stage=1 score=0 hiscore=1 frames=30' || fail "summary line: $out"
h1="$(echo "$out" | grep '^hash=')"
h2="$("$ZKSIM" --stages "$STAGES" --stage 1 --frames 30 --hash --fast 2>/dev/null | grep '^hash=')"
[ -n "$h1" ] && [ "$h1" = "$h2" ] || fail "the hash must be stable, with or without --fast: $h1 vs $h2"
h3="$("$ZKSIM" --stages "$STAGES" --stage 1 --frames 31 --hash 2>/dev/null | grep '^hash=')"
[ "$h1" != "$h3" ] || fail "the hash must change from frame to frame"
[ -s "$TMP/f.png" ] || fail "the PNG was not written"

err="$("$ZKSIM" --stages "$STAGES" --stage 2 --frames 5 2>&1 >/dev/null)"; st=$?
[ $st -eq 1 ] || fail "a run-time error must exit 1 (got $st)"
echo "$err" | grep -q 'script line 2' || fail "the error must name the script line: $err"
"$ZKSIM" --stages "$STAGES" --stage 2 --frames 5 --on-error resume >/dev/null 2>&1 || fail "resume must go on and exit 0"
echo "zksim contract: all checks passed"
