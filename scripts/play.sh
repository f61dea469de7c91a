#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ -x "$BUILD_DIR/zelka-kalden" ]; then
  exec "$BUILD_DIR/zelka-kalden" "$@"
fi
# Without the desktop program, run the title stage headless and save its picture
# in the build folder.
exec "$BUILD_DIR/zksim" --stage 0 --frames 120 --png "$BUILD_DIR/title.png" "$@"
