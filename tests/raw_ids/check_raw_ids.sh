#!/bin/sh
# Keeps behaviour, sprite and sound numbers named. The game's code writes the names
# of src/engine/ids/ (kAi..., kSprite..., kSound...); a bare number in one of the
# places below is almost always an id someone forgot to name. Lists each as
# file:line: kind, then the line.
# Exit status 0 when there is none, 1 when there is any, 2 on bad usage.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: check_raw_ids.sh SOURCE_FOLDER (the folder that holds engine/ids/)" >&2
  exit 2
fi
src=${1%/}
files=$(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) ! -path "$src/engine/ids/*" | LC_ALL=C sort)
if [ -z "$files" ]; then
  echo "check_raw_ids.sh: no source files under $src" >&2
  exit 2
fi
# shellcheck disable=SC2086
awk -v root="$src/" '
  function report(kind) {
    printf "%s:%d: raw %s: %s\n", substr(FILENAME, length(root) + 1), FNR, kind, $0
    found = 1
  }
  /(\.|->)AI[ \t]*(==|!=|=)[ \t]*-?[0-9]/ { report("behaviour number") }
  /(\.|->)AnimeNumber[ \t]*(==|!=|<=|>=|=|<|>)[ \t]*[0-9]/ ||
  /SetAnime\([^,()]+,[^,]+,[ \t]*[0-9]/ ||
  /Sprite\[[ \t]*[0-9]/ ||
  /(FireBullet|FireAimed|FireAtPlayer)\([^,()]+,[^,]+,[ \t]*[0-9]/ ||
  /^[ \t]*[A-Za-z_][][A-Za-z_0-9.>-]*AnimeNumber[ \t]*=[^=;][^;]*\?[ \t]*\(?[ \t]*[0-9]/ ||
  /^[ \t]*[A-Za-z_][][A-Za-z_0-9.>-]*AnimeNumber[ \t]*=[^=;][^;]*\?[^;:]*:[ \t]*\(?[ \t]*[0-9]/ { report("sprite number") }
  /(PlaySoundEffect|MenuSound)\([^,()]+,[^,"]*"[0-9]/ { report("sound number") }
  END { exit found ? 1 : 0 }
' $files
