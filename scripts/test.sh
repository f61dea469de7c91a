#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh [CTEST OPTIONS...]   the normal build (./build) and its tests
#   scripts/test.sh --sanitize           a second build (./build-asan) with AddressSanitizer
#                                        and UndefinedBehaviorSanitizer: every test, then
#                                        headless runs of the whole game and of each stage
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  shift
  exec ./scripts/sanitize.sh "$@"
fi
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
