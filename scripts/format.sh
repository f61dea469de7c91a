#!/usr/bin/env bash
# Formats C++ sources with the repository's .clang-format.
#   scripts/format.sh FILE...          format the files given
#   scripts/format.sh --changed [REV]  format the files changed against REV (main)
#   scripts/format.sh --check          change nothing; list every file that is not
#                                      formatted and fail (a test runs this)
# The planted trees of the checker tests are left as they are: their line numbers
# are part of what those tests expect.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format.sh: clang-format is not installed (apt-get install clang-format)" >&2
  exit 2
fi
all_sources() { git ls-files '*.cpp' '*.h' | grep -v '/planted/'; }
case "${1:-}" in
  --check)
    bad=0
    while IFS= read -r f; do
      if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        echo "not formatted: $f"
        bad=$((bad + 1))
      fi
    done < <(all_sources)
    if [ "$bad" -gt 0 ]; then
      echo "$bad file(s) differ from .clang-format; scripts/format.sh FILE... formats them" >&2
      exit 1
    fi
    echo "every source file follows .clang-format"
    exit 0
    ;;
  --changed)
    mapfile -t files < <(git diff --name-only --diff-filter=AM "${2:-main}" -- '*.cpp' '*.h' | grep -v '/planted/' || true)
    ;;
  *)
    files=("$@")
    ;;
esac
if [ "${#files[@]}" -eq 0 ]; then
  echo "usage: scripts/format.sh FILE... | --changed [REV] | --check" >&2
  exit 2
fi
clang-format -i --style=file "${files[@]}"
