#!/usr/bin/env bash
# The calm screen changes pixels only. Two replays of the corpus (stage one and
# stage two, with their bombs, shakes and stage flashes) played with every pixel
# drawn, with and without --calm: the same state hashes every 20 frames and at
# the stage's end. And the pictures do differ: the stage's opening flash and the
# shake are not drawn.
set -euo pipefail
ZKSIM="$1"
CORPUS="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
for entry in "stage1-normal --stage 1 --debug --difficulty NORMAL --frames 8000" \
             "stage2-normal --stage 2 --debug --difficulty NORMAL --frames 12000"; do
  read -r name args <<<"$entry"
  for mode in plain calm; do
    extra=()
    [ "$mode" = calm ] && extra=(--calm)
    # shellcheck disable=SC2086
    "$ZKSIM" $args "${extra[@]}" --replay "$CORPUS/$name.zkr" --stage-hashes \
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
  samples="$(grep -c . "$WORK/$name.plain.trace")"
  [ "$samples" -gt 100 ] || { echo "$name: only $samples trace lines"; exit 1; }
  echo "$name: the same state in $samples trace lines and at the stage's end"
done
# Frame 5 of stage one is inside its opening flash: the calm picture is another.
for mode in plain calm; do
  extra=()
  [ "$mode" = calm ] && extra=(--calm)
  "$ZKSIM" --stage 1 --frames 5 "${extra[@]}" --png "$WORK/flash.$mode.png" > /dev/null 2>&1
done
if cmp -s "$WORK/flash.plain.png" "$WORK/flash.calm.png"; then
  echo "the calm screen left the stage's opening flash as it was"; exit 1
fi
echo "the opening flash is drawn otherwise on the calm screen"
