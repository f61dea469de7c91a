#!/usr/bin/env bash
# The replay corpus, one entry at a time.
#   corpus.sh names                 the entries of corpus.txt
#   corpus.sh check  ZKSIM NAME     plays NAME back and compares with NAME.expected
#                                   (exit 0 match, 1 difference, 77 not recorded yet)
#   corpus.sh record ZKSIM NAME     records NAME from its scripted input, then checks
#                                   (exit 3 when the entry's stage does not exist yet)
set -u
DIR="$(cd "$(dirname "$0")" && pwd)"
CMD="${1:-}"

entry() {  # sets KIND INPUT ARGS for entry $1
  local line
  line="$(grep -v '^#' "$DIR/corpus.txt" | awk -v n="$1" '$1 == n')"
  [ -n "$line" ] || { echo "corpus: no entry $1 in corpus.txt" >&2; exit 2; }
  read -r _ KIND INPUT ARGS <<<"$line"
  case "$KIND" in replay|input) ;; *) echo "corpus: $1 has the unknown kind $KIND" >&2; exit 2 ;; esac
}

# zksim --fast skips the drawing where it exists; the hashes do not depend on it.
# ZK_CORPUS_DRAW=1 keeps the drawing, and ZK_CORPUS_EXTRA adds options (a language:
# the corpus must play the same with its texts drawn in English).
fast_option() {
  if [ "${ZK_CORPUS_DRAW:-0}" != 1 ] && "$1" --help 2>/dev/null | grep -q -- '--fast'; then echo --fast; fi
  echo "${ZK_CORPUS_EXTRA:-}"
}

# The lines kept from zksim's output: stage ends, and the run's end unless the entry
# starts at the title (its playback starts at stage 1, so the frame counts differ);
# from the title, only what happens from stage 1 on
keep_lines() {
  if [[ " $ARGS " == *" --stage 0 "* ]]; then
    # up to the end of the ending (stage 4), after which the title may start another game
    awk '/^stage-end stage=(1|2|3|4) /{on=1} on && /^stage-end / {print} /^stage-end stage=4 /{exit}'
  else
    grep -E '^(stage-end|run-end) '
  fi
}

playback() {  # ZKSIM NAME -> the kept lines of the check run, on stdout
  local zk="$1" name="$2" args="$ARGS"
  if [ "$KIND" = replay ]; then
    args="${args/--stage 0 /--stage 1 }"
    # shellcheck disable=SC2086
    "$zk" $args $(fast_option "$zk") --replay "$DIR/$name.zkr" --stage-hashes > "$TMP/out" 2> "$TMP/err"
  else
    # shellcheck disable=SC2086
    "$zk" $args $(fast_option "$zk") --input "$DIR/inputs/$INPUT" --stage-hashes > "$TMP/out" 2> "$TMP/err"
  fi
  local st=$?
  if [ $st -ne 0 ]; then
    echo "corpus: $name: zksim stopped with status $st:" >&2
    cat "$TMP/err" >&2
    return 1
  fi
  keep_lines < "$TMP/out"
}

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

case "$CMD" in
  names)
    grep -v '^#' "$DIR/corpus.txt" | awk 'NF { print $1 }'
    ;;
  check)
    [ $# -eq 3 ] || { echo "usage: corpus.sh check ZKSIM NAME" >&2; exit 2; }
    ZK="$2"; NAME="$3"; entry "$NAME"
    if [ ! -f "$DIR/$NAME.expected" ]; then
      if [ "$KIND" = replay ] && [ -f "$DIR/$NAME.zkr" ]; then
        echo "corpus: $NAME.zkr has no $NAME.expected beside it" >&2; exit 1
      fi
      echo "corpus: $NAME is not recorded yet (scripts/record-replays.sh)"; exit 77
    fi
    if [ "$KIND" = replay ] && [ ! -f "$DIR/$NAME.zkr" ]; then
      echo "corpus: $NAME.expected has no $NAME.zkr beside it" >&2; exit 1
    fi
    start=$(date +%s%N)
    playback "$ZK" "$NAME" > "$TMP/got" || exit 1
    if ! grep -q . "$DIR/$NAME.expected"; then echo "corpus: $NAME.expected is empty" >&2; exit 1; fi
    if ! diff -u "$DIR/$NAME.expected" "$TMP/got" > "$TMP/diff"; then
      echo "corpus: $NAME no longer plays as recorded (expected, then this build):"
      cat "$TMP/diff"
      echo "If the change of the game is intended, record the corpus again on purpose:"
      echo "  scripts/record-replays.sh -m \"why the game plays differently now\" $NAME"
      echo "To find the frame where it departs: zksim $ARGS --replay $NAME.zkr --verify TRACE, with a"
      echo "trace written by the build before the change (--trace TRACE)."
      exit 1
    fi
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    echo "corpus: $NAME matches ($(wc -l < "$TMP/got") lines, $ms ms)"
    ;;
  record)
    [ $# -eq 3 ] || { echo "usage: corpus.sh record ZKSIM NAME" >&2; exit 2; }
    ZK="$2"; NAME="$3"; entry "$NAME"
    # shellcheck disable=SC2086
    if [ "$KIND" = replay ]; then
      "$ZK" $ARGS --input "$DIR/inputs/$INPUT" --record "$TMP/$NAME.zkr" --stage-hashes > "$TMP/out" 2> "$TMP/err"
    else
      "$ZK" $ARGS --input "$DIR/inputs/$INPUT" --stage-hashes > "$TMP/out" 2> "$TMP/err"
    fi
    st=$?
    if [ $st -eq 2 ] && grep -q 'no script for stage' "$TMP/err"; then
      echo "corpus: $NAME skipped: $(cat "$TMP/err")"; exit 3
    fi
    if [ $st -ne 0 ]; then echo "corpus: $NAME: the recording run failed ($st):"; cat "$TMP/err"; exit 1; fi
    keep_lines < "$TMP/out" > "$TMP/$NAME.expected"
    if ! grep -q . "$TMP/$NAME.expected"; then
      echo "corpus: $NAME: the recording reached no stage end worth keeping"; exit 1
    fi
    if [ "$KIND" = replay ]; then cp "$TMP/$NAME.zkr" "$DIR/$NAME.zkr"; fi
    cp "$TMP/$NAME.expected" "$DIR/$NAME.expected"
    # A recording that does not play back as it was recorded is a bug of the game,
    # never a corpus entry.
    if ! "$0" check "$ZK" "$NAME"; then
      echo "corpus: $NAME does not play back as recorded: a replay desync (not kept)"
      rm -f "$DIR/$NAME.zkr" "$DIR/$NAME.expected"
      git -C "$DIR" checkout -q -- "$NAME.zkr" "$NAME.expected" 2>/dev/null
      exit 1
    fi
    ;;
  *)
    echo "usage: corpus.sh names | check ZKSIM NAME | record ZKSIM NAME" >&2
    exit 2
    ;;
esac
