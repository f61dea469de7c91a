#!/usr/bin/env bash
# Makes docs/how-to-play.png, the annotated picture of the how-to-play notes: a real
# frame of the game (stage two's boss, its first attack, practised with SLOW held,
# rendered by zksim) doubled in size, with labels on both sides and a line from each
# to what it names. Needs ImageMagick (convert) and the DejaVu Sans font.
#
#   scripts/how-to-play-picture.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:-docs/how-to-play.png}"
ZKSIM="${ZKSIM:-build/zksim}"
FONT="${FONT:-DejaVu-Sans}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# SLOW held from the start; a short step left and back.
printf '1 0 0 1\n600 -1 0 1\n640 0 0 1\n1200 1 0 1\n1230 0 0 1\n' > "$work/input.txt"
"$ZKSIM" --practice 2:1 --input "$work/input.txt" --frames 1900 --png "$work/frame.png" > /dev/null

S=2      # the frame's scale
M=380    # the width of each label column
W=$((320 * S)) H=$((240 * S))
# Each label: side (l or r), the label's row, the point it names (frame pixels), text.
labels=(
  "l|10|6|7|SCORE and HI SCORE. A practice never raises\nthe hi-score."
  "l|70|8|16|RATE: the items you have collected. Each item\nis worth more the more you hold (a tenth of\nthe count)."
  "l|180|18|131|TIME: the boss's time limit (also the blue arc\naround it). When it runs out the boss leaves:\nno explosions, no reward."
  "l|390|12|229|LIFE: three hearts; a hit costs one. A boss\nbeaten after a hit drops an extra heart; one\nbeaten without a hit, ten big score items."
  "r|20|150|33|The boss's life (in stage three the pod's or\nthe cannon's while the boss cannot be hit) and\nthe name of the attack it is on."
  "r|120|106|80|Rings: the inner arc is an enemy's life, the\nouter one turns from blue to red as it ages.\nKilled while fresh it pays up to 11 times its\npoints."
  "r|250|144|160|SLOW held: the heroine slows down and charges\nthe secondary sorcery (LASER or NAPALM). The\ndot is her hit point, the only part of her\nthat bullets hit."
  "r|390|100|229|POWER: refills by itself. At 100%% SPECIAL casts\nthe sorcery, a shield that catches bullets;\nwhen the gauge runs dry it bursts and clears\nthe screen."
)
draw=()
text=()
for entry in "${labels[@]}"; do
  IFS='|' read -r side row px py words <<< "$entry"
  x=$((M + px * S)) y=$((py * S))
  if [ "$side" = l ]; then
    tx=8 ax=$((M - 6))
  else
    tx=$((M + W + 10)) ax=$((M + W + 4))
  fi
  ay=$((row + 9))
  draw+=(-draw "line $ax,$ay $x,$y" -draw "circle $x,$y $((x + 3)),$y")
  text+=(-annotate "+$tx+$((row + 14))" "$(printf '%b' "$words")")
done
convert "$work/frame.png" -filter point -resize "${W}x${H}" \
  -background '#15151c' -gravity west -splice "${M}x0" -gravity east -splice "${M}x0" -gravity northwest \
  -stroke '#ffd040' -strokewidth 2 -fill none "${draw[@]}" \
  -stroke none -fill '#e8e8f0' -font "$FONT" -pointsize 13 "${text[@]}" \
  "$OUT"
echo "wrote $OUT"
