#!/usr/bin/env bash
# Run under xvfb-run: a message box is open (the start-up error for a damaged
# stage script) when the game is asked to end. SIGTERM and Ctrl+C
# (SIGINT) must end it within seconds, and the box must go with it; a game that
# is killed outright must not leave its box on screen either.
set -uo pipefail
# Job control: the game runs as a job of its own, so Ctrl+C (SIGINT) is not
# ignored as it is for background commands of a plain script.
set -m
EXE="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
# The game's data with stage 3's script cut inside its last line.
DATA="$(dirname "$EXE")/data"
mkdir -p data
cp -r "$DATA/stages" data/
for d in pictures snd; do [ -d "$DATA/$d" ] && ln -s "$DATA/$d" "data/$d"; done
head -c -7 "$DATA/stages/stage3.txt" > data/stages/stage3.txt
fail() { echo "FAIL: $*"; cat err.txt 2>/dev/null; exit 1; }

# The box is drawn by a child process of the game: its being there is the box
# being open.
for sig in TERM INT KILL; do
  SDL_AUDIODRIVER=dummy "$EXE" --skip-launcher --home "$WORK" --data "$WORK/data" > out.txt 2> err.txt &
  pid=$!
  box=""
  for _ in $(seq 1 150); do
    box="$(pgrep -P $pid | head -1)"
    [ -n "$box" ] && break
    kill -0 $pid 2>/dev/null || fail "the game ended before its error box opened"
    sleep 0.2
  done
  [ -n "$box" ] || { kill -KILL $pid; fail "the error box did not open"; }
  sleep 1  # the box is up and waiting for an answer
  kill -$sig $pid
  ended=""
  for _ in $(seq 1 50); do
    if ! kill -0 $pid 2>/dev/null; then ended=1; break; fi
    sleep 0.1
  done
  if [ -z "$ended" ]; then
    kill -KILL $box $pid 2>/dev/null
    wait $pid 2>/dev/null
    fail "SIG$sig did not end the game while its message box was open"
  fi
  wait $pid 2>/dev/null
  gone=""
  for _ in $(seq 1 30); do
    kill -0 $box 2>/dev/null || { gone=1; break; }
    sleep 0.1
  done
  if [ -z "$gone" ]; then
    kill -KILL $box 2>/dev/null
    fail "the message box stayed on screen after SIG$sig ended the game"
  fi
  echo "SIG$sig: the game and its box ended"
done
