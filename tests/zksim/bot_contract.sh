#!/usr/bin/env bash
# zksim --bot: usage errors, a repeatable game, and a recording that plays back the same.
set -u
ZKSIM="$1"
STAGES="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
sim() { "$ZKSIM" --stages "$STAGES" "$@" 2>/dev/null; }

sim --stage 1 --bot sideways >/dev/null; [ $? -eq 2 ] || fail "an unknown bot must be a usage error"
sim --stage 1 --bot dodge --bot-hold FIRE >/dev/null; [ $? -eq 2 ] || fail "an unknown held button must be a usage error"
sim --stage 1 --bot-hold SLOW >/dev/null; [ $? -eq 2 ] || fail "--bot-hold without --bot must be a usage error"
printf '1 0 0 4\n' > "$TMP/in.txt"
sim --stage 1 --bot weave --input "$TMP/in.txt" >/dev/null; [ $? -eq 2 ] || fail "--bot with --input must be a usage error"

# Stage two on HARD in debug mode: bullets enough for the dodging bot to move a lot.
args=(--stage 2 --frames 1500 --difficulty HARD --debug --fast --hash --stats)
for style in static weave dodge; do
  a="$(sim "${args[@]}" --bot "$style" --bot-hold SLOW --record "$TMP/$style.zkr")" || fail "$style: the run failed"
  b="$(sim "${args[@]}" --bot "$style" --bot-hold SLOW)" || fail "$style: the second run failed"
  c="$(sim --stage 2 --frames 1500 --difficulty HARD --debug --fast --hash --replay "$TMP/$style.zkr")" ||
    fail "$style: the playback failed"
  ha="$(grep '^hash=' <<<"$a")" hb="$(grep '^hash=' <<<"$b")" hc="$(grep '^hash=' <<<"$c")"
  [ -n "$ha" ] && [ "$ha" = "$hb" ] || fail "$style: the same game must repeat exactly ($ha vs $hb)"
  [ "$ha" = "$hc" ] || fail "$style: the recording must play back the same game ($ha vs $hc)"
  eval "hash_$style=\$ha"
done
# The three bots play differently.
[ "$hash_static" != "$hash_weave" ] && [ "$hash_weave" != "$hash_dodge" ] || fail "the bots must not play alike"
# Dodging takes fewer hits than standing still.
hits() { sed -n 's/^hits=//p' <<<"$1"; }
s="$(sim "${args[@]}" --bot static)"; d="$(sim "${args[@]}" --bot dodge)"
[ "$(hits "$d")" -lt "$(hits "$s")" ] || fail "dodge must be hit less than static ($(hits "$d") vs $(hits "$s"))"

# --until-left ends the run when the stage is left: a run from the title that the bot
# walks through the menus reaches stage one, where the heroine is lost with debug off.
out="$(sim --stage 0 --frames 20000 --bot static --fast --stats --until-left)" || fail "until-left run failed"
grep -qx 'stages=0,99,1,0' <<<"$out" || fail "the run must end back at the title: $out"
echo "zksim bot: all checks passed"
