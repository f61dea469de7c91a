#!/usr/bin/env bash
# Run under xvfb-run: with a window manager (openbox), a start through the
# settings dialog is not paused. The dialog's window is closed just before the
# game window opens, and its focus loss must not reach the game as the game
# window's own. The game window's own loss (another window in front) still
# pauses. The game window's class is the one the desktop entry names, so docks
# group it with its launcher, and its title is the frame-rate caption.
set -euo pipefail
EXE="$1"
WORK="$2"
DESKTOP_ENTRY="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
openbox > openbox.txt 2>&1 &
wm=$!
others=()
trap 'kill $pid $wm "${others[@]}" 2>/dev/null || true' EXIT
pid=""
sleep 1
# Window mode (byte 0 bit 7): the dialog opens on it and START keeps it.
printf '\x80\x00' > config.cfg
SDL_AUDIODRIVER=dummy "$EXE" --home "$WORK" > out.txt 2> err.txt &
pid=$!
dialog=""
for _ in $(seq 1 100); do
  dialog="$(xdotool search --onlyvisible --class zelka-kalden 2>/dev/null | head -1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.2
done
if [ -z "$dialog" ]; then echo "the settings dialog did not open"; cat err.txt; exit 1; fi
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
game=""
for n in $(seq 0 299); do
  if [ $((n % 25)) -eq 0 ]; then xdotool key --window "$dialog" Return 2>/dev/null || true; fi
  game="$(xdotool search --onlyvisible --class zelka-kalden 2>/dev/null | grep -vx "$dialog" | head -1 || true)"
  [ -n "$game" ] && break
  sleep 0.2
done
if [ -z "$game" ]; then echo "the game window did not open after Enter"; cat err.txt; exit 1; fi
# Time for the window manager to hand the focus over and for the game to take
# its events; the title shows its frame-rate caption after a second.
sleep 4
# The pause screen lays a mesh over the picture: every other row of the game's
# 320 x 240 picture is black. Counted on the window's own pixels.
black_rows() {
  import -window "$1" shot.png 2>/dev/null
  convert shot.png -sample '320x240!' -scale '1x240!' txt:- | grep -c '#000000' || true
}
rows="$(black_rows "$game")"
if [ "$rows" -ge 100 ] || grep -q "paused" err.txt; then
  echo "the game started paused after the settings dialog ($rows black rows of 240):"; cat err.txt; exit 1
fi
title="$(xdotool getwindowname "$game")"
case "$title" in
  */*fps) ;;
  *) echo "the game window's title is \"$title\", not the frame-rate caption"; exit 1 ;;
esac
wmclass="$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")"
if [ -z "$wmclass" ]; then echo "the desktop entry names no StartupWMClass"; exit 1; fi
if ! xprop -id "$game" WM_CLASS | grep -q "\"$wmclass\"\$"; then
  echo "the game window's class ($(xprop -id "$game" WM_CLASS)) is not the desktop entry's $wmclass"; exit 1
fi
# Another window in front (a message box, which takes the focus): now the game
# pauses.
xmessage "another program" > /dev/null 2>&1 &
others+=($!)
other=""
for _ in $(seq 1 50); do
  other="$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -1 || true)"
  [ -n "$other" ] && break
  sleep 0.2
done
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other" 2>/dev/null || true
for _ in $(seq 1 50); do
  grep -q "paused" err.txt && break
  sleep 0.2
done
sleep 0.5
paused_rows="$(black_rows "$game")"
if ! grep -q "paused" err.txt || [ "$paused_rows" -lt 100 ]; then
  echo "the game did not pause when another window took the focus ($paused_rows black rows of 240)"; cat err.txt; exit 1
fi
echo "black rows of 240: $rows at the start, $paused_rows paused"
echo "started unpaused through the dialog (title \"$title\", class $wmclass); paused when another window took the focus"
