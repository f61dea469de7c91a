#!/usr/bin/env bash
# Records the replay regression corpus (tests/replays) again, on purpose.
#
#   scripts/record-replays.sh -m "why the game plays differently now" [NAME...]
#
# Every recording is made from the scripted input kept in tests/replays/inputs, so
# the corpus can always be made again. Without names, every entry of
# tests/replays/corpus.txt whose stage exists is recorded. The reason, the entries
# and the commit they were recorded on go into tests/replays/HISTORY.md; commit it
# with the new recordings. The corpus test never records anything by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
REASON=""
while getopts "m:" opt; do
  case "$opt" in
    m) REASON="$OPTARG" ;;
    *) echo "usage: $0 -m REASON [NAME...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ -z "${REASON// /}" ]; then
  echo "record-replays: say why the corpus is recorded again: $0 -m \"REASON\" [NAME...]" >&2
  exit 2
fi

BUILD_DIR="${BUILD_DIR:-build}"
CORPUS=tests/replays
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then ./scripts/build.sh; fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zksim zk_stages zk_art zk_stagepics >/dev/null
ZKSIM="$(cd "$BUILD_DIR" && pwd)/zksim"

if [ $# -eq 0 ]; then
  mapfile -t NAMES < <(bash "$CORPUS/corpus.sh" names)
else
  NAMES=("$@")
fi

recorded=() skipped=() failed=()
for name in "${NAMES[@]}"; do
  echo "recording $name"
  set +e
  bash "$CORPUS/corpus.sh" record "$ZKSIM" "$name"
  st=$?
  set -e
  case $st in
    0) recorded+=("$name") ;;
    3) skipped+=("$name") ;;
    *) failed+=("$name") ;;
  esac
done

if ((${#recorded[@]})); then
  {
    [ -s "$CORPUS/HISTORY.md" ] || printf '# Recordings of the replay corpus\n\nNewest last. Written by scripts/record-replays.sh.\n'
    printf '\n## %s, on %s\n\n%s\n\nRecorded: %s\n' "$(date -u +%Y-%m-%d)" \
      "$(git rev-parse --short HEAD 2>/dev/null || echo 'no commit')$(git diff --quiet HEAD -- src tools assets 2>/dev/null || echo ' with changes')" \
      "$REASON" "${recorded[*]}"
  } >> "$CORPUS/HISTORY.md"
fi
echo "recorded: ${recorded[*]:-none}"
((${#skipped[@]})) && echo "skipped (stage not there yet): ${skipped[*]}"
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
git status --short -- "$CORPUS" || true
