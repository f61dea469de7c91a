#!/usr/bin/env bash
# The calm screen changes pixels only. Two replays of the corpus (stage one and
# stage two, with their bombs and shakes) and the corpus's game from the title
# (with the flash that starts it), played with every pixel drawn, with and
# without --calm: the same state hashes every 20 frames and at the stage's end.
set -euo pipefail
ZKSIM="$1"
CORPUS="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
for entry in "stage1-normal --stage 1 --debug --difficulty NORMAL --frames 8000 --replay $CORPUS/stage1-normal.zkr" \
             "stage2-normal --stage 2 --debug --difficulty NORMAL --frames 12000 --replay $CORPUS/stage2-normal.zkr" \
             "title --stage 0 --debug --difficulty NORMAL --frames 3000 --input $CORPUS/inputs/game.txt"; do
  read -r name args <<<"$entry"
  for mode in plain calm; do
    extra=()
    [ "$mode" = calm ] && extra=(--calm)
    # shellcheck disable=SC2086
    "$ZKSIM" $args "${extra[@]}" --stage-hashes \
      --trace "$WORK/$name.$mode.trace" --trace-every 20 > "$WORK/$name.$mode.out" 2> "$WORK/$name.$mode.err"
  done
  if ! cmp -s "$WORK/$name.plain.trace" "$WORK/$name.calm.trace"; then
    echo "$name: the state differs with the calm screen:"
    diff "$WORK/$name.plain.trace" "$WORK/$name.calm.trace" | head -20
    exit 1
  fi
  if ! diff <(grep -E '^(stage-end|run-end)' "$WORK/$name.plain.out") <(grep -E '^(stage-end|run-end)' "$WORK/$name.calm.out"); then
    echo "$name: the stage hashes differ with the calm screen"; exit 1
  fi
  samples="$(grep -c '^@' "$WORK/$name.plain.trace")"
  [ "$samples" -ge 100 ] || { echo "$name: only $samples samples"; exit 1; }
  echo "$name: the same state in $samples samples and at the stage's end"
done
# And the pictures differ: frame 110 from the title is inside the flash that
# starts the game, and at frame 240 of the stage-one replay the screen shakes.
picture() {  # NAME MODE ARGS...
  local name="$1" mode="$2"
  shift 2
  local extra=()
  [ "$mode" = calm ] && extra=(--calm)
  "$ZKSIM" "$@" "${extra[@]}" --png "$WORK/$name.$mode.png" > /dev/null 2> "$WORK/$name.$mode.err"
}
for mode in plain calm; do
  picture flash "$mode" --stage 0 --debug --difficulty NORMAL --input "$CORPUS/inputs/game.txt" --frames 110
  picture shake "$mode" --stage 1 --debug --difficulty NORMAL --replay "$CORPUS/stage1-normal.zkr" --frames 240
done
for name in flash shake; do
  if cmp -s "$WORK/$name.plain.png" "$WORK/$name.calm.png"; then
    echo "the calm screen left the $name as it was"; exit 1
  fi
done
echo "the flash and the shake are not drawn on the calm screen"
