#!/usr/bin/env bash
# Plays the game the way people do, long and dense, with zksim's play-testing bot,
# and checks that no run hangs in a stage.
#
#   scripts/soak.sh [quick|full|profile]
#
# full plays stages 1, 2, 3 and the whole game from the title, on every difficulty,
# with each PRIMARY sorcery, each bot (static, weave, dodge) and each held weapon
# (SHOT, SLOW), with and without debug mode. quick plays a dozen of those runs
# (including the dense fight that once never ended, and stage one on EASY, which the
# dodging bot must clear without debug mode). Every run must leave its stage within
# the stage's length, its boss's time limit and a margin, or end in a game over.
# Prints a table (stage, difficulty, sorcery, bot, weapon, debug -> frames, hits,
# outcome) and the CPU time of all runs; exits with 1 when a run hangs or fails.
# profile is the difficulty profile: the dodging bot in debug mode on every stage,
# difficulty, PRIMARY sorcery and weapon (hits per stage), and the whole game
# without debug mode (how far it gets).
# SOAK_STAGES="1 2" limits a full soak to some of the stages (1 2 3 game), for
# running it in parts.
set -euo pipefail
cd "$(dirname "$0")/.."
MODE="${1:-quick}"
case "$MODE" in
  quick|full|profile) ;;
  *) echo "usage: $0 [quick|full|profile]" >&2; exit 2 ;;
esac

BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then ./scripts/build.sh; fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zksim zk_stages >/dev/null
ZKSIM="$BUILD_DIR/zksim"

# Frames a run may take: the longest way through each stage is running out the
# boss's clock (stage one 16991 frames, two 15636, three 22231 from the stage's
# start), plus a margin; a whole game adds the menus and the ending.
budget() {
  case "$1" in
    1) echo 20000 ;;
    2) echo 18000 ;;
    3) echo 26000 ;;
    game) echo 66000 ;;
  esac
}

# One run: STAGE DIFFICULTY PRIMARY BOT HOLD DEBUG(yes|no) [REQUIRED-OUTCOME]
hangs=0
failures=0
run() {
  local stage=$1 diff=$2 primary=$3 bot=$4 hold=$5 debug=$6 required=${7:-}
  local start=$stage
  [ "$stage" = game ] && start=0
  local args=(--stage "$start" --frames "$(budget "$stage")" --difficulty "$diff" --sorcery "$primary,1,1"
    --bot "$bot" --bot-hold "$hold" --fast --stats --until-left)
  [ "$debug" = yes ] && args+=(--debug)
  local out st
  set +e
  out=$("$ZKSIM" "${args[@]}" 2>&1)
  st=$?
  set -e
  local frames hits stages outcome
  frames=$(sed -n 's/.* frames=\([0-9]*\)$/\1/p' <<<"$out" | tail -1)
  hits=$(sed -n 's/^hits=//p' <<<"$out")
  stages=$(sed -n 's/^stages=//p' <<<"$out")
  local last=${stages##*,}
  if [ $st -ne 0 ]; then
    outcome="FAILED (zksim exit $st)"
    failures=$((failures + 1))
  elif [ "$stage" = game ]; then
    if [ "$stages" = "${stages%,0}" ] || [ "$stages" = 0 ]; then
      outcome="HANG in stage $last"
      hangs=$((hangs + 1))
    elif [[ ",$stages," == *",4,"* ]]; then
      outcome="ending"
    else
      local before=${stages%,0}
      outcome="game over in stage ${before##*,}"
    fi
  else
    if [ "$last" = "$stage" ]; then
      outcome="HANG"
      hangs=$((hangs + 1))
    elif [ "$last" = 0 ]; then
      outcome="game over"
    else
      outcome="cleared"
    fi
  fi
  if [ -n "$required" ] && [ "$outcome" != "$required" ] && [[ "$outcome" != HANG* ]]; then
    outcome="$outcome (expected $required)"
    failures=$((failures + 1))
  fi
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$stage" "$diff" "$primary" "$bot" "$hold" "$debug" \
    "${frames:-?}" "${hits:-?}" "$outcome"
}

echo "| stage | difficulty | PRIMARY | bot | weapon | debug | frames | hits | outcome |"
echo "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"
if [ "$MODE" = quick ]; then
  run 1 EASY 1 dodge SHOT no cleared
  run 1 HARD 2 weave SLOW yes
  run 1 NORMAL 2 static SLOW yes
  run 2 NORMAL 1 dodge SLOW yes
  run 2 HARD 2 static SHOT yes
  run 2 EASY 2 weave SHOT no
  run 3 HARD 1 weave SLOW yes
  run 3 NORMAL 2 dodge SHOT yes
  run 3 EASY 1 static SLOW no
  run game EASY 1 dodge SHOT yes
  run game HARD 2 dodge SLOW yes
  run game NORMAL 1 weave SHOT no
elif [ "$MODE" = profile ]; then
  for stage in ${SOAK_STAGES:-1 2 3 game}; do
    debug=yes
    [ "$stage" = game ] && debug=no
    for diff in EASY NORMAL HARD; do
      for primary in 1 2; do
        for hold in SHOT SLOW; do
          run "$stage" "$diff" "$primary" dodge "$hold" "$debug"
        done
      done
    done
  done
else
  for stage in ${SOAK_STAGES:-1 2 3 game}; do
    for diff in EASY NORMAL HARD; do
      for primary in 1 2; do
        for bot in static weave dodge; do
          for hold in SHOT SLOW; do
            for debug in yes no; do
              required=""
              [ "$stage/$diff/$bot/$hold/$debug" = "1/EASY/dodge/SHOT/no" ] && required=cleared
              run "$stage" "$diff" "$primary" "$bot" "$hold" "$debug" $required
            done
          done
        done
      done
    done
  done
fi

# CPU time of every run together (user and system of the children), read in this
# shell: a command substitution would only see its own children.
timesFile=$(mktemp)
times >"$timesFile"
cpu=$(tail -1 "$timesFile" | tr 'ms' '  ' | awk '{printf "%.1f", $1 * 60 + $2 + $3 * 60 + $4}')
rm -f "$timesFile"
echo
echo "soak $MODE: hangs=$hangs failures=$failures cpu=${cpu}s"
[ $hangs -eq 0 ] && [ $failures -eq 0 ]
