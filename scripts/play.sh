#!/usr/bin/env bash
# Installs what is missing, builds the game and its data (not the tests and
# benchmarks), and starts it. Options are passed on to the game (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
if cmake --build "$BUILD_DIR" -j"$(nproc)" --target zk_game; then
  # The settings, replays and LOG.csv of a game run from the build tree stay there.
  cd "$BUILD_DIR"
  exec ./zelka-kalden "$@"
fi
echo "play.sh: the desktop program could not be built; see the messages above." >&2
exit 1
