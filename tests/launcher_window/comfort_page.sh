#!/usr/bin/env bash
# Run under xvfb-run: the settings dialog's second page from the keyboard. Shift+Tab
# from the first option reaches the page's button, Space opens it; the calm
# screen's first switch is ticked, button 1's key is set to S by pressing its row
# and then S, and S refused for button 2 (button 1 has it). Enter starts the game
# and zelka-kalden.ini keeps what was chosen, and nothing else of the page.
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
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.3; done; }
keys shift+Tab space      # the second page; the keyboard starts on its first place
sleep 0.5
import -window "$dialog" page2.png 2>/dev/null || true
keys Tab Tab space        # the music, the effects, then "no screen shake"
keys Tab Tab Tab Tab Tab Tab Tab Tab space s   # button 1's row: S
keys Tab space s          # button 2's row: S is button 1's, refused
sleep 0.5
import -window "$dialog" refused.png 2>/dev/null || true
keys Return
for _ in $(seq 1 100); do
  [ -e config.cfg ] && break
  sleep 0.2
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
[ -e config.cfg ] || { echo "Enter did not start the game"; cat err.txt; exit 1; }
[ -e zelka-kalden.ini ] || { echo "the second page's choices were not saved"; exit 1; }
echo "zelka-kalden.ini:"; cat zelka-kalden.ini
expected="$(printf 'calm_shake=1\nkey_button1=S\n')"
# (the game window adds its own window_scale line)
if [ "$(grep -v "^window_scale=" zelka-kalden.ini | sort)" != "$expected" ]; then
  echo "expected:"; echo "$expected"; exit 1
fi
