#!/usr/bin/env bash
# The sanitizer pass (scripts/test.sh --sanitize): builds ./build-asan with
# AddressSanitizer and UndefinedBehaviorSanitizer (any undefined behaviour stops the
# program), runs the whole test suite there, then zksim through the whole game from
# the title and through every stage that has a script. With clang the tree also
# gets the libFuzzer programs that scripts/fuzz.sh runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
ASAN_DIR="${ASAN_DIR:-build-asan}"
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
compilers=()
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  # gcc accepts int-to-double narrowing in the tests' designated initialisers with a
  # warning; clang refuses it unless told otherwise.
  SAN="$SAN -fsanitize=fuzzer-no-link -Wno-c++11-narrowing"
fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_CHECK_LIVE_INDEX=ON "${compilers[@]}" "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$ASAN_DIR" -j"$(nproc)"

# Leaks of the system's own libraries (fontconfig, the X and audio back ends) are
# theirs, listed in the suppressions; everything else found is a failure.
# A failed allocation throws std::bad_alloc as in the normal build (the game handles
# it); ASan would otherwise stop the program at any very large request.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The replay corpus plays the same stages many times over (each difficulty); under
# the sanitizers the runs below play each once, which is what they can find.
# The PostgreSQL board tests make a cluster of their own and run in the normal tree;
# under the sanitizers the SQLite board tests cover the same server code.
(cd "$ASAN_DIR" && ctest --output-on-failure -j"$(nproc)" -LE "corpus|window|board-pg" "$@")

# Headless play under the sanitizers: the whole game from the title with the corpus's
# scripted input, then every stage with a script on its own.
ZKSIM="$ASAN_DIR/zksim"
INPUTS=tests/replays/inputs
FAST=()
if "$ZKSIM" --help 2>/dev/null | grep -q -- '--fast'; then FAST=(--fast); fi
echo "sanitizer run: the whole game from the title"
"$ZKSIM" "${FAST[@]}" --stage 0 --debug --input "$INPUTS/game.txt" --frames 62000 --on-error stop >/dev/null
for script in "$ASAN_DIR"/data/stages/stage*.txt; do
  n="$(basename "$script" .txt)"; n="${n#stage}"
  case "$n" in 0|99|100) continue ;; esac  # the title, the selection and the test stage
  echo "sanitizer run: stage $n"
  "$ZKSIM" "${FAST[@]}" --stage "$n" --debug --input "$INPUTS/stage.txt" --frames 12000 --on-error stop >/dev/null
done
echo "sanitizer pass: clean"
