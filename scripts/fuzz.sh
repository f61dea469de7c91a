#!/usr/bin/env bash
# Runs one fuzz target (or all of them) with libFuzzer for a number of seconds.
#   scripts/fuzz.sh TARGET SECONDS     TARGET from tests/fuzz/seeds.txt, or "all"
# The programs live in the sanitizer tree (scripts/test.sh --sanitize builds it with
# clang); they are built here when missing. Seeds come from the repository's own
# files (tests/fuzz/seeds.txt); the growing corpus stays in build-asan/fuzz-corpus.
# A finding is copied to build-asan/fuzz-findings/TARGET and the script fails: fix
# the fault and keep the input in tests/fuzz/regressions/TARGET as its test.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET|all SECONDS" >&2
  exit 2
fi
TARGET="$1" SECONDS_EACH="$2"
ASAN_DIR="${ASAN_DIR:-build-asan}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not installed (apt-get install clang); nothing fuzzed" >&2
  exit 2
fi
mapfile -t TARGETS < <(awk '/^[a-z]/ { print $1 }' tests/fuzz/seeds.txt)
if [ "$TARGET" = all ]; then
  RUN=("${TARGETS[@]}")
elif printf '%s\n' "${TARGETS[@]}" | grep -qx "$TARGET"; then
  RUN=("$TARGET")
else
  echo "fuzz: unknown target $TARGET (${TARGETS[*]})" >&2
  exit 2
fi

if [ ! -f "$ASAN_DIR/CMakeCache.txt" ] || ! grep -q 'fuzzer-no-link' "$ASAN_DIR/CMakeCache.txt"; then
  echo "fuzz: $ASAN_DIR is not a clang sanitizer tree; run scripts/test.sh --sanitize first" >&2
  exit 2
fi
build=()
for t in "${RUN[@]}"; do build+=(--target "fuzz_$t"); done
# The MIDI check is seeded with the game's tunes.
[[ " ${RUN[*]} " == *" midi_check "* ]] && build+=(--target zk_music)
cmake --build "$ASAN_DIR" -j"$(nproc)" "${build[@]}" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${RUN[@]}"; do
  corpus="$ASAN_DIR/fuzz-corpus/$t" findings="$ASAN_DIR/fuzz-findings/$t"
  mkdir -p "$corpus" "$findings"
  # Seeds: the repository's files named in seeds.txt, and every saved finding.
  read -r -a patterns <<<"$(awk -v t="$t" '$1 == t { $1 = ""; print }' tests/fuzz/seeds.txt)"
  for p in "${patterns[@]}"; do
    for f in $ROOT/$p; do [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"; done
  done
  if [ "$t" = midi_check ]; then
    for f in "$ASAN_DIR"/data/snd/*.mid; do [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"; done
  fi
  find "tests/fuzz/regressions/$t" -type f ! -name '.keep' -exec cp {} "$corpus/" \;
  # Inputs as large as the largest seed (a replay file is 192 kB), at least 4 kB.
  max=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -1)
  max=$(( ${max:-0} > 4096 ? max : 4096 ))
  echo "fuzz: $t for $SECONDS_EACH s ($(ls "$corpus" | wc -l) inputs to start from)"
  set +e
  # -keep_seed: the seeds stay in the corpus even where they cover nothing new in
  # our own code. Without it the PNG target kept one of its seven pictures (libpng,
  # a system library, is not instrumented, so every picture looks the same to the
  # fuzzer) and mutated only that one.
  (cd "$findings" && "$ROOT/$ASAN_DIR/fuzz/fuzz_$t" -keep_seed=1 -max_total_time="$SECONDS_EACH" -max_len="$max" \
     -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$ROOT/$findings/" \
     "$ROOT/$corpus" > "$ROOT/$findings/log.txt" 2>&1)
  st=$?
  set -e
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$findings/log.txt" | tr '\n' ' '; echo
  if [ $st -ne 0 ]; then
    echo "fuzz: $t found a fault (status $st); input and log in $findings:" >&2
    grep -E 'ERROR|SUMMARY|fuzz check failed|Test unit written' "$findings/log.txt" | head -8 >&2
    status=1
  fi
done
exit $status
