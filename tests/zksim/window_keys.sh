#!/usr/bin/env bash
# Drives zksim with "F KEY NAME" input lines and checks what the keys did.
# usage: window_keys.sh ZKSIM WORK_FOLDER
set -euo pipefail
zksim="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() {  # expect_line OUTPUT_FILE LINE
  grep -qxF "$2" "$1" || fail "$1 lacks the line '$2':"$'\n'"$(cat "$1")"
}

# 1. Pause in a stage, then "L": the world stands still, so the dump written by the
#    key equals the one written after the last frame, byte for byte.
printf '3 KEY P\n5 KEY L\n' > pause_dump.txt
"$zksim" --fast --stage 99 --frames 8 --input pause_dump.txt --dump after.csv > pause_dump.out
expect_line pause_dump.out "paused=1 quit=0"
grep -q '^stage=99 .* frames=8$' pause_dump.out || fail "pause run: $(cat pause_dump.out)"
[ -f LOG.csv ] || fail "L wrote no LOG.csv"
cmp -s LOG.csv after.csv || fail "LOG.csv differs from the dump after the last paused frame"
head -c 5 LOG.csv | grep -q '^0,WK1' || fail "LOG.csv does not start with the player: $(head -1 LOG.csv)"
[ "$(tail -c 2 LOG.csv | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "LOG.csv lines do not end with CR LF"
[ ! -e LOG.csv.tmp ] || fail "a temporary dump file was left behind"

# 2. Esc pauses, Esc again leaves the stage for the title.
printf '2 KEY ESC\n4 KEY ESC\n' > esc_leave.txt
"$zksim" --fast --stage 99 --frames 6 --input esc_leave.txt > esc_leave.out
expect_line esc_leave.out "paused=0 quit=0"
grep -q '^stage=0 .* frames=6$' esc_leave.out || fail "Esc twice in a stage: $(cat esc_leave.out)"

# 3. On the title Esc pauses and Esc again closes the window: no frame runs after it.
printf '2 KEY ESC\n3 KEY ESC\n' > esc_quit.txt
"$zksim" --fast --stage 0 --frames 10 --input esc_quit.txt > esc_quit.out
expect_line esc_quit.out "paused=1 quit=1"
grep -q '^stage=0 .* frames=2$' esc_quit.out || fail "Esc twice on the title: $(cat esc_quit.out)"

# 4. F4 leaves a stage, then F4 on the title quits.
printf '2 KEY F4\n4 KEY F4\n' > f4.txt
"$zksim" --fast --stage 99 --frames 10 --input f4.txt > f4.out
expect_line f4.out "paused=0 quit=1"
grep -q '^stage=0 .* frames=3$' f4.out || fail "F4 twice: $(cat f4.out)"

# 5. P pauses and P resumes; the paused picture can be saved.
printf '2 KEY P\n4 KEY P\n' > p_twice.txt
"$zksim" --fast --stage 99 --frames 5 --input p_twice.txt > p_twice.out
expect_line p_twice.out "paused=0 quit=0"
printf '2 KEY P\n' > p_png.txt
"$zksim" --stage 0 --frames 3 --input p_png.txt --png paused.png > p_png.out
[ -s paused.png ] || fail "no picture of the paused frame"

# 6. A key name the window does not know is refused before anything runs.
printf '2 KEY Q\n' > bad.txt
if "$zksim" --fast --stage 0 --frames 3 --input bad.txt > bad.out 2> bad.err; then
  fail "an unknown key was accepted"
fi
grep -q 'unknown key Q at frame 2' bad.err || fail "unclear message for an unknown key: $(cat bad.err)"
[ ! -s bad.out ] || fail "frames ran before the unknown key was refused"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "window keys through zksim: all checks passed"
