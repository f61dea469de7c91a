#!/usr/bin/env bash
# Run under xvfb-run, with no window manager: full screen fills the display with
# the whole picture. Without a window manager nobody makes the window full
# screen; SDL believes it is, and a picture made for the display showed cut off
# and zoomed in the window's top-left corner. The game asks the window's real
# size after the switch.
set -euo pipefail
EXE="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
# Full screen 320 x 240 (byte 0 clear), started without the dialog.
printf '\x00\x00' > config.cfg
SDL_AUDIODRIVER=dummy "$EXE" --home "$WORK" --skip-launcher > out.txt 2> err.txt &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
game=""
for _ in $(seq 1 100); do
  game="$(xdotool search --onlyvisible --class zelka-kalden 2>/dev/null | head -1 || true)"
  [ -n "$game" ] && break
  sleep 0.2
done
if [ -z "$game" ]; then echo "the game window did not open"; cat err.txt; exit 1; fi
sleep 3
eval "$(xdotool getwindowgeometry --shell "$game")"
screen="$(xdpyinfo 2>/dev/null | sed -n 's/ *dimensions: *\([0-9]*x[0-9]*\).*/\1/p' | head -1)"
import -window root shot.png
# The 1024 x 768 display takes the 320 x 240 picture three times over, centred
# on black: the picture covers columns 32 ... 991. Its right third (past column
# 700) and its foot (past row 600) must show something.
right="$(convert shot.png -crop 290x720+700+24 -format '%[fx:maxima]' info:)"
foot="$(convert shot.png -crop 960x140+32+600 -format '%[fx:maxima]' info:)"
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y} on a $screen display; brightest right: $right, foot: $foot"
if [ "${WIDTH}x${HEIGHT}" != "$screen" ]; then echo "the full-screen window does not cover the display"; cat err.txt; exit 1; fi
if [ "$right" = 0 ] || [ "$foot" = 0 ]; then echo "the picture is cut off"; exit 1; fi
