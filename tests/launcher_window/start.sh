#!/usr/bin/env bash
# Run under xvfb-run: starts the game in an empty folder, waits for the settings
# dialog's window, presses Enter, and
# checks that the game window follows and the dialog's bytes were written.
set -euo pipefail
EXE="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
SDL_AUDIODRIVER=dummy "$EXE" --home "$WORK" > out.txt 2> err.txt &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
dialog=""
for _ in $(seq 1 100); do
  dialog="$(xdotool search --onlyvisible --class zelka-kalden 2>/dev/null | head -1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.2
done
if [ -z "$dialog" ]; then
  echo "the settings dialog did not open"; cat err.txt; exit 1
fi
# Nothing is written before a button is pressed.
if [ -e config.cfg ]; then echo "config.cfg written before START"; exit 1; fi
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
# On a busy machine the dialog may not yet draw its first frame, and a key it
# gets before then is lost: Enter is pressed again every few seconds while the
# dialog is still there.
game=""
for n in $(seq 0 299); do
  if [ $((n % 25)) -eq 0 ]; then xdotool key --window "$dialog" Return 2>/dev/null || true; fi
  game="$(xdotool search --class zelka-kalden 2>/dev/null | grep -vx "$dialog" | head -1 || true)"
  [ -n "$game" ] && break
  sleep 0.2
done
if [ -z "$game" ]; then
  echo "the game window did not open after Enter"; cat err.txt; exit 1
fi
sleep 1
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
# A fresh start saves the dialog's two bytes as zeros (full screen 320 x 240,
# every box clear); the game itself may have added its own bytes since.
if [ ! -e config.cfg ]; then echo "START did not save the dialog"; cat err.txt; exit 1; fi
head="$(head -c 2 config.cfg | od -An -tx1 | tr -d ' \n')"
if [ "$head" != "0000" ]; then echo "the dialog saved $head"; exit 1; fi
echo "dialog $dialog, then game window $game; config.cfg starts with $head"
