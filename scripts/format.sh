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
    # One clang-format over the whole list: starting it once a file cost minutes.
    # --dry-run names every place that would change as FILE:LINE:COL; the files are
    # the verdict.
    mapfile -t sources < <(all_sources)
    set +e
    report=$(clang-format --dry-run --Werror --style=file "${sources[@]}" 2>&1)
    status=$?
    set -e
    mapfile -t bad < <(printf '%s\n' "$report" |
      sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
    if [ "${#bad[@]}" -gt 0 ]; then
      printf 'not formatted: %s\n' "${bad[@]}"
      echo "${#bad[@]} file(s) differ from .clang-format; scripts/format.sh FILE... formats them" >&2
      exit 1
    fi
    if [ "$status" -ne 0 ]; then
      # Anything else clang-format refused (a file it could not read, a bad style).
      printf '%s\n' "$report" >&2
      exit "$status"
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
