#!/usr/bin/env bash
# Measures what the player hears: plays the title, the sorcery selection (with the
# NAPALM demonstration), and each stage with its boss through the desktop program's
# sound code (build/zkaudio) into SDL's disk audio driver, once with every installed
# General MIDI sound font, and prints the peak, the RMS level and the number of
# clipped samples of every scene, for the whole mix, the music alone and the
# effects alone. A clipped sample is one at full scale (|s| >= 32767). "pace" is the
# sound written per second of play (1.00 when the two kept in step; a busy machine can
# let the sound run ahead, which spreads the effects out: measure on a quiet machine).
#
#   scripts/measure-audio.sh [-b BUILD_DIR] [-o TABLE] [-q]
#
# -q runs only the opening of every scene (a quick look, not the table to report).
# The table goes to stdout (and to TABLE with -o). Exit status 1 when any scene of the
# whole mix clips.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build"
TABLE=""
QUICK=0
while getopts "b:o:q" opt; do
  case "$opt" in
    b) BUILD="$OPTARG" ;;
    o) TABLE="$OPTARG" ;;
    q) QUICK=1 ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
  esac
done
ZKAUDIO="$BUILD/zkaudio"
[ -x "$ZKAUDIO" ] || { echo "measure-audio: $ZKAUDIO is missing (cmake --build build --target zkaudio zk_game)" >&2; exit 2; }
command -v sox >/dev/null || { echo "measure-audio: sox is missing (scripts/install-deps.sh)" >&2; exit 2; }

FONTS=()
for f in /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2; do
  if [ -f "$f" ]; then FONTS+=("$f"); else echo "measure-audio: $f is not installed; skipped" >&2; fi
done
((${#FONTS[@]})) || { echo "measure-audio: no sound font installed" >&2; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The selection: confirm the primary page, move down to NAPALM, and watch its
# demonstration for half a minute.
cat >"$WORK/selection.txt" <<'EOF'
120 0 0 4
124 0 0 0
200 0 1 0
204 0 0 0
EOF
STAGE_INPUT="$ROOT/tests/replays/inputs/stage.txt"

# Runs: name, then zkaudio options. Stages run with the NAPALM power shot, the loudest
# of the sorceries, until the next stage loads.
if ((QUICK)); then LONG=2400; SHORT=600; else LONG=20000; SHORT=1220; fi
RUNS=(
  "title|--stage 0 --frames $SHORT"
  "selection|--stage 99 --frames $((SHORT + 610)) --input $WORK/selection.txt"
  "stage1|--stage 1 --frames $LONG --one-stage --debug --sorcery 1,2,1 --input $STAGE_INPUT"
  "stage2|--stage 2 --frames $LONG --one-stage --debug --sorcery 1,2,1 --input $STAGE_INPUT"
  "stage3|--stage 3 --frames $LONG --one-stage --debug --sorcery 1,2,1 --input $STAGE_INPUT"
)

# Clipped samples of a raw 16-bit stereo file between two sample frames.
clipped() {
  tail -c +$(($2 * 4 + 1)) "$1" | head -c $((($3 - $2) * 4)) | od -An -v -t d2 -w2 |
    awk '$1 >= 32767 || $1 <= -32767 { n++ } END { print n + 0 }'
}

# One run into the disk driver; prints "SCENE SECONDS PEAK RMS CLIPPED" per scene.
measure() {  # font-or-empty, extra options, run options...
  local font="$1" extra="$2"
  shift 2
  local raw="$WORK/out.raw" scenes="$WORK/out.scenes"
  local fontOpt=()
  [ -n "$font" ] && fontOpt=(--soundfont "$font")
  # shellcheck disable=SC2086
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_DISKAUDIODELAY=1 \
    "$ZKAUDIO" --data "$BUILD/data" --scenes "$scenes" "${fontOpt[@]}" $extra "$@" >/dev/null 2>"$WORK/err" ||
    { cat "$WORK/err" >&2; return 1; }
  local start frame name next nextFrame nextName
  while read -r start frame name && read -r next nextFrame nextName <&3; do
    [ "$name" = end ] && break
    local stats
    stats="$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n trim "${start}s" "=${next}s" stats 2>&1)"
    local peak rms
    peak="$(awk '/^Pk lev dB/ { print $4 }' <<<"$stats")"
    rms="$(awk '/^RMS lev dB/ { print $4 }' <<<"$stats")"
    # Seconds of play, and how closely the sound kept pace with it (1.00: exactly).
    printf '%s %.1f %s %s %s %.2f\n' "$name" "$(awk -v a="$frame" -v b="$nextFrame" 'BEGIN { print (b - a) / 61 }')" \
      "$peak" "$rms" "$(clipped "$raw" "$start" "$next")" \
      "$(awk -v a="$start" -v b="$next" -v c="$frame" -v d="$nextFrame" 'BEGIN { print (b - a) / ((d - c) * 44100 / 61) }')"
  done <"$scenes" 3< <(tail -n +2 "$scenes")
}

out() { if [ -n "$TABLE" ]; then tee -a "$TABLE"; else cat; fi; }
[ -n "$TABLE" ] && : >"$TABLE"

status=0
{
  printf '%-13s %-13s %7s %5s | %8s %8s %7s | %9s %9s | %9s %9s\n' font scene seconds pace \
    "peak dB" "RMS dB" clipped "music pk" "music RMS" "sfx peak" "sfx RMS"
} | out
for entry in "${RUNS[@]}"; do
  name="${entry%%|*}"
  opts="${entry#*|}"
  # shellcheck disable=SC2086
  measure "" "--no-music" $opts >"$WORK/sfx.txt"
  for font in "${FONTS[@]}"; do
    # shellcheck disable=SC2086
    measure "$font" "" $opts >"$WORK/mix.txt"
    # shellcheck disable=SC2086
    measure "$font" "--no-effects" $opts >"$WORK/music.txt"
    while read -r scene secs peak rms clip pace; do
      read -r _ _ mpeak mrms _ < <(awk -v s="$scene" '$1 == s' "$WORK/music.txt") || true
      read -r _ _ speak srms _ < <(awk -v s="$scene" '$1 == s' "$WORK/sfx.txt") || true
      printf '%-13s %-13s %7s %5s | %8s %8s %7s | %9s %9s | %9s %9s\n' "$(basename "$font" .sf2)" "$scene" "$secs" "$pace" \
        "$peak" "$rms" "$clip" "${mpeak:--}" "${mrms:--}" "${speak:--}" "${srms:--}"
      [ "$clip" = 0 ] || status=1
    done <"$WORK/mix.txt" | out
  done
done
exit "$status"
