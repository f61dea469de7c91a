#!/usr/bin/env bash
# Run under xvfb-run: the settings dialog from the keyboard, and its cost at rest.
#  - Left alone, it waits for events: well under a tenth of a core (it once drew
#    without pause, a third of a core or more without vertical sync).
#  - Focus starts on the first option; Tab and Shift+Tab go in reading order and
#    Space ticks: Tab Tab Shift+Tab Space chooses the second display mode (full
#    screen 640 x 480, byte 0 bit 6), and Enter starts and saves it. Each key is a
#    quick tap, which must not be lost.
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
if [ -z "$dialog" ]; then echo "the settings dialog did not open"; cat err.txt; exit 1; fi
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0="$(ticks)"
sleep 3
t1="$(ticks)"
hz="$(getconf CLK_TCK)"
# Percent of one core over the 3 seconds.
pct=$(( (t1 - t0) * 100 / (3 * hz) ))
echo "settings dialog at rest: ${pct} % of a core"
if [ "$pct" -ge 10 ]; then echo "the dialog at rest costs ${pct} % of a core"; exit 1; fi

for k in Tab Tab shift+Tab space; do
  xdotool key "$k"
  sleep 0.3
done
xdotool key Return
game=""
for _ in $(seq 1 100); do
  [ -e config.cfg ] && break
  sleep 0.2
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
if [ ! -e config.cfg ]; then echo "Enter did not start the game"; cat err.txt; exit 1; fi
head="$(head -c 1 config.cfg | od -An -tx1 | tr -d ' \n')"
if [ "$head" != "40" ]; then echo "the dialog saved byte 0 as $head, expected 40 (full screen 640 x 480)"; exit 1; fi
echo "Tab, Shift+Tab and Space chose full screen 640 x 480"
