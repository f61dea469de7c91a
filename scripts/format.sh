#!/usr/bin/env bash
# Formats the C++ files given on the command line (or, with --changed, the ones
# changed against the main branch) with the repository's .clang-format.
# The tree is not reformatted as a whole; format what you touch.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format.sh: clang-format is not installed (apt-get install clang-format)" >&2
  exit 2
fi
if [ "${1:-}" = "--changed" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=AM "${2:-main}" -- '*.cpp' '*.h')
else
  files=("$@")
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "usage: scripts/format.sh FILE... | --changed [BRANCH]" >&2
  exit 2
fi
clang-format -i --style=file "${files[@]}"
