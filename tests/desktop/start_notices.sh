#!/usr/bin/env bash
# A damaged config.cfg (64 bytes of 0xFF) switches on debug mode, the settings
# file's own bit: the player is told so on screen at start, in the notice strip
# at the foot of the picture, and on the terminal. A clean file says nothing.
set -euo pipefail
EXE="$1"
WORK="$2"
rm -rf "$WORK"
for case in damaged clean; do
  home="$WORK/$case"
  mkdir -p "$home"
  if [ "$case" = damaged ]; then
    head -c 64 /dev/zero | tr '\0' '\377' > "$home/config.cfg"
  else
    printf '\x80\x00' > "$home/config.cfg"
  fi
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$EXE" --home "$home" --frames 30 --screenshot "$home/shot.png" \
    > "$home/out.txt" 2> "$home/err.txt" || { echo "$case: the game ended with $?"; cat "$home/err.txt"; exit 1; }
  # The notice's yellow-white letters (0xFFFF80) in the picture's foot.
  lit="$(convert "$home/shot.png" -gravity south -crop 100%x12%+0+0 +repage -fill black +opaque '#FFFF80' \
           -fill white -opaque '#FFFF80' -format '%[fx:round(mean*w*h)]' info:)"
  told="$(grep -c 'debug mode is on: see config.cfg' "$home/err.txt" || true)"
  echo "$case: told $told time(s), $lit notice pixels"
  if [ "$case" = damaged ] && { [ "$told" -ne 1 ] || [ "$lit" -lt 50 ]; }; then
    echo "debug mode from the settings file is not told on screen"; cat "$home/err.txt"; exit 1
  fi
  if [ "$case" = clean ] && { [ "$told" -ne 0 ] || [ "$lit" -ne 0 ]; }; then
    echo "a clean settings file got a debug-mode notice"; exit 1
  fi
done
