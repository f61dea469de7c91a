#!/usr/bin/env bash
# A recorded game traced every 60 frames, played back against its trace, and runs
# that part from it at a known frame.
set -u
ZKSIM="$1"
STAGES="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
common=(--stages "$STAGES" --debug --frames 1200 --fast)

# SHOT held from the start; the heroine steps right at frame 500 (or at 700).
printf '1 0 0 4\n500 1 0 4\n520 0 0 4\n' > "$TMP/a.txt"
printf '1 0 0 4\n700 1 0 4\n720 0 0 4\n' > "$TMP/b.txt"

"$ZKSIM" "${common[@]}" --input "$TMP/a.txt" --record "$TMP/a.zkr" --trace "$TMP/a.trace" >/dev/null 2>&1 \
  || fail "the traced recording failed"
[ "$(grep -c '^@ ' "$TMP/a.trace")" -eq 20 ] || fail "1200 frames traced every 60 must give 20 samples"
grep -q '^@ 60 stage=1 frame=[0-9]* hash=[0-9a-f]\{16\}$' "$TMP/a.trace" || fail "the first sample line: $(sed -n 2p "$TMP/a.trace")"
grep -q '^C 0 AI=' "$TMP/a.trace" || fail "the heroine (slot 0) is missing from the readable state"

# The replay reproduces every sample.
out="$("$ZKSIM" "${common[@]}" --replay "$TMP/a.zkr" --verify "$TMP/a.trace" 2>&1)"; st=$?
[ $st -eq 0 ] || fail "the replay of the traced game must verify (status $st): $out"
echo "$out" | grep -q 'verify: all 20 samples match' || fail "no confirmation: $out"

# A run that steps at frame 700 instead: samples up to 480 match, 540 differs, and
# the heroine's position is named among the differences.
out="$("$ZKSIM" "${common[@]}" --stage 1 --input "$TMP/b.txt" --verify "$TMP/a.trace" 2>&1)"; st=$?
[ $st -eq 1 ] || fail "a departing run must exit 1 (got $st): $out"
echo "$out" | grep -q 'differs at frame 540 (stage 1, stage frame [0-9]*)' || fail "wrong place: $out"
echo "$out" | grep -q 'last matching sample was frame 480' || fail "no last match: $out"
echo "$out" | grep -q '^differs: character 0: .*x ' || fail "the heroine's x is not named: $out"
echo "$out" | grep -q '^--- state in the trace' && echo "$out" | grep -q '^--- state in this run' \
  || fail "both states must be dumped"
echo "$out" | tail -1 | grep -q '^stage=1 ' || fail "the run must stop at the difference: $(echo "$out" | tail -1)"
echo "$out" | tail -1 | grep -q 'frames=540$' || fail "the run must stop at the difference: $(echo "$out" | tail -1)"

# A replay file changed after the recording: one input byte of stage 1 flipped
# (record 1 starts after record 0's 48023 fixed bytes and its texts "0.9999" and
# "NORMAL"; its flags follow the 16001 frame stamps and the count).
cp "$TMP/a.zkr" "$TMP/bad.zkr"
printf '\x00' | dd of="$TMP/bad.zkr" bs=1 seek=$((48035 + 32004 + 1)) conv=notrunc status=none
out="$("$ZKSIM" "${common[@]}" --replay "$TMP/bad.zkr" --verify "$TMP/a.trace" 2>&1)"; st=$?
[ $st -eq 1 ] || fail "a changed replay must not verify (status $st): $out"
echo "$out" | grep -q 'differs at frame 540 (stage 1' || fail "the changed step at 500 must show at 540: $out"

# Bad traces and options are refused before anything runs.
printf 'hello\n' > "$TMP/junk.trace"
err="$("$ZKSIM" "${common[@]}" --stage 1 --verify "$TMP/junk.trace" 2>&1 >/dev/null)"; st=$?
[ $st -eq 2 ] && echo "$err" | grep -q 'junk.trace is not a usable trace' || fail "junk trace ($st): $err"
head -c 300 "$TMP/a.trace" > "$TMP/cut.trace"
"$ZKSIM" "${common[@]}" --stage 1 --verify "$TMP/cut.trace" >/dev/null 2>&1; [ $? -eq 2 ] || fail "a cut trace"
"$ZKSIM" "${common[@]}" --stage 1 --verify "$TMP/none.trace" >/dev/null 2>&1; [ $? -eq 2 ] || fail "a missing trace"
"$ZKSIM" "${common[@]}" --stage 1 --trace-every 0 --trace "$TMP/t" >/dev/null 2>&1; [ $? -eq 2 ] || fail "--trace-every 0"
"$ZKSIM" "${common[@]}" --stage 1 --trace "$TMP/t" --verify "$TMP/a.trace" >/dev/null 2>&1; [ $? -eq 2 ] \
  || fail "--trace with --verify"
"$ZKSIM" "${common[@]}" --stage 1 --trace "$TMP/no/such/dir/t" >/dev/null 2>&1; [ $? -eq 2 ] || fail "unwritable trace"
echo "zksim trace: all checks passed"
