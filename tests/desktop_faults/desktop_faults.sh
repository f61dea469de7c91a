#!/usr/bin/env bash
# Runs zelka-kalden (dummy video) and zksim with parts of their surroundings broken.
# The settings-folder and full-disk cases need a folder that refuses writes: as root
# a small tmpfs is mounted (read-only, or full); as another user the folder's
# permissions do it; where neither works those cases say so and are left out.
set -u
EXE="$1" ZKSIM="$2" DATA="$3" INPUT="$4"
TMP="$(mktemp -d)"
MOUNTS=()
cleanup() {
  for m in "${MOUNTS[@]}"; do umount "$m" 2>/dev/null; done
  chmod -R u+w "$TMP" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The small General MIDI font where installed: the large one the system may prefer
# takes seconds to load at every start, and these runs are about other things.
[ -f /usr/share/sounds/sf2/TimGM6mb.sf2 ] && export ZK_SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2
game() {  # game HOME [ENV...] -- runs 60 frames in HOME; sets st, out, err
  local home="$1"; shift
  mkdir -p "$home"
  out="$(env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$EXE" --home "$home" --frames 60 2>"$TMP/err")"
  st=$?
  err="$(cat "$TMP/err")"
  [ $st -lt 128 ] || fail "zelka-kalden crashed (status $st): $err"
}
# A folder that refuses writes: a read-only tmpfs as root, a read-only folder otherwise.
readonly_folder() {  # DIR, with config.cfg holding the bytes of $2 (octal escapes)
  mkdir -p "$1"
  if [ "$(id -u)" -eq 0 ]; then
    mount -t tmpfs -o size=64k tmpfs "$1" 2>/dev/null || return 1
    MOUNTS+=("$1")
    printf "$2" > "$1/config.cfg"
    mount -o remount,ro "$1" 2>/dev/null || return 1
  else
    printf "$2" > "$1/config.cfg"
    chmod a-w "$1"
  fi
  ! touch "$1/probe" 2>/dev/null
}

# 1. No audio device: a message, then the game plays without sound.
game "$TMP/noaudio" SDL_AUDIODRIVER=no-such-device
[ $st -eq 0 ] || fail "without an audio device the game must still run (status $st): $err"
echo "$err" | grep -qi 'audio\|sound' || fail "no word about the missing audio device: $err"

# 2. A sound font that is not there: its name in the message, the game plays on.
game "$TMP/nofont" ZK_SOUNDFONT="$TMP/gone/font.sf2"
[ $st -eq 0 ] || fail "without the sound font the game must still run (status $st): $err"
echo "$err" | grep -q "$TMP/gone/font.sf2" || fail "the missing sound font is not named: $err"

# 2b. With music turned off in the settings (bit 0 of byte 0) no sound font is
#     needed, so a missing one is not mentioned.
mkdir -p "$TMP/musicoff"
printf '\001' > "$TMP/musicoff/config.cfg"
game "$TMP/musicoff" ZK_SOUNDFONT="$TMP/gone/font.sf2"
[ $st -eq 0 ] || fail "with music off the game must run (status $st): $err"
echo "$err" | grep -qi 'font.sf2\|sound font' && fail "with music off the sound font was mentioned: $err"

# 3. No data folder at all: the program stops at once and says where it looked.
mkdir -p "$TMP/bare/bin"
cp "$EXE" "$TMP/bare/bin/zelka-kalden"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/bare/bin/zelka-kalden" --home "$TMP/bare" --frames 60 2>&1)"; st=$?
[ $st -eq 1 ] || fail "without data the program must stop with 1 (got $st): $out"
echo "$out" | grep -q 'data folder was not found' || fail "no clear message without data: $out"

# 4. Broken data: a sprite sheet missing and a stage picture whose 69-byte header
#    claims 1,000,000 x 1,000,000 pixels. Both are named; the game runs on.
mkdir -p "$TMP/broken/bin/data"
cp "$EXE" "$TMP/broken/bin/zelka-kalden"
cp -r "$DATA/stages" "$TMP/broken/bin/data/"
[ -d "$DATA/snd" ] && ln -s "$DATA/snd" "$TMP/broken/bin/data/snd"
mkdir -p "$TMP/broken/bin/data/pictures"
for f in "$DATA"/pictures/*; do ln -s "$f" "$TMP/broken/bin/data/pictures/"; done
rm "$TMP/broken/bin/data/pictures/chip.png" "$TMP/broken/bin/data/pictures/stage1.png"
# An 8-byte signature, then IHDR (length 13, 1000000 x 1000000, 8-bit RGB) with its
# checksum, a short IDAT and IEND: 8 + 25 + 24 + 12 = 69 bytes.
printf '\211PNG\r\n\032\n\000\000\000\015IHDR\000\017\102\100\000\017\102\100\010\002\000\000\000' > "$TMP/huge.png"
python3 - "$TMP/huge.png" <<'PY'
import sys, zlib, struct
p = sys.argv[1]
b = open(p, 'rb').read()
b += struct.pack('>I', zlib.crc32(b[12:29]) & 0xffffffff)
idat = b'IDAT' + b'\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x00\x00'
b += struct.pack('>I', 12) + idat + struct.pack('>I', zlib.crc32(idat) & 0xffffffff)
b += struct.pack('>I', 0) + b'IEND' + struct.pack('>I', zlib.crc32(b'IEND') & 0xffffffff)
open(p, 'wb').write(b)
PY
[ "$(stat -c %s "$TMP/huge.png")" -eq 69 ] || fail "the hand-made PNG must have 69 bytes"
cp "$TMP/huge.png" "$TMP/broken/bin/data/pictures/stage1.png"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/broken/bin/zelka-kalden" --home "$TMP/broken" --frames 60 2>&1)"; st=$?
[ $st -eq 0 ] || fail "broken pictures must not stop the game (status $st): $out"
echo "$out" | grep -q 'pictures/chip.png' || fail "the missing sheet is not named: $out"
echo "$out" | grep -q 'pictures/stage1.png: a picture of 1000000 x 1000000 pixels is too large' \
  || fail "the huge stage picture is not named: $out"
# zksim with the same data: the same message, no abort.
out="$("$ZKSIM" --data "$TMP/broken/bin/data" --stage 1 --frames 30 2>&1)"; st=$?
[ $st -eq 0 ] || fail "zksim must run on with a broken picture (status $st): $out"
echo "$out" | grep -q 'stage1.png: a picture of 1000000 x 1000000' || fail "zksim does not name the picture: $out"

# 4b. A damaged or missing stage script is found at start, not when play reaches
#     it: the start stops with the file (and the line) named. zksim checks the same.
mkdir -p "$TMP/script/bin/data"
cp "$EXE" "$TMP/script/bin/zelka-kalden"
cp -r "$DATA/stages" "$TMP/script/bin/data/"
ln -s "$DATA/pictures" "$TMP/script/bin/data/pictures"
head -c -7 "$DATA/stages/stage3.txt" > "$TMP/script/bin/data/stages/stage3.txt"  # cut inside its last line
lines="$(wc -l < "$TMP/script/bin/data/stages/stage3.txt")"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/script/bin/zelka-kalden" --home "$TMP/script" --frames 60 2>&1)"; st=$?
[ $st -eq 1 ] || fail "a damaged stage script must stop the start with 1 (got $st): $out"
echo "$out" | grep -q "stages/stage3.txt is damaged: line $((lines + 1)): .*cut short" \
  || fail "the damaged script and its line are not named: $out"
out="$("$ZKSIM" --data "$TMP/script/bin/data" --stage 1 --frames 30 2>&1)"; st=$?
[ $st -eq 2 ] && echo "$out" | grep -q "stage3.txt is damaged" || fail "zksim must refuse the damaged script (status $st): $out"
rm "$TMP/script/bin/data/stages/stage3.txt"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/script/bin/zelka-kalden" --home "$TMP/script" --frames 60 2>&1)"; st=$?
[ $st -eq 1 ] && echo "$out" | grep -q "stages/stage3.txt is missing" || fail "a missing script must be named (status $st): $out"

# 5. A settings folder that cannot be written (its files readable): the game plays
#    with the settings it reads and says once, at start, that nothing will be saved
#    and why; it tries no save, so no failed save is told and the status is 0.
if readonly_folder "$TMP/ro" '\240\000\000\000\000\000\000\000\011\000\000\000\000\000\000'; then
  before="$(od -An -tx1 "$TMP/ro/config.cfg")"
  out="$(env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$EXE" --home "$TMP/ro" --frames 60 --stats 2>"$TMP/err")"; st=$?
  err="$(cat "$TMP/err")"
  [ $st -eq 0 ] || fail "a read-only settings folder must not stop the game (got $st): $err"
  echo "$out" | grep -q '^frames=60 ' || fail "play did not go on for 60 frames: $out $err"
  [ "$(echo "$err" | grep -c "nothing will be saved: the folder $TMP/ro cannot be written (Read-only file system\|nothing will be saved: the folder $TMP/ro cannot be written (Permission denied")" -eq 1 ] \
    || fail "that nothing will be saved must be told exactly once, with the folder and why: $err"
  echo "$err" | grep -q 'Cannot save\|cannot create' && fail "no save may be tried in a read-only folder: $err"
  [ "$(od -An -tx1 "$TMP/ro/config.cfg")" = "$before" ] || fail "the old settings file changed"
else
  echo "note: no folder that refuses writes can be made here; the settings-folder case is left out"
fi

# 5b. A folder or a pipe under the settings file's or the ini's name: ignored and told
#     once each, as neither can be read; the game plays and saves nothing in them.
for kind in folder pipe; do
  home="$TMP/notafile-$kind"
  mkdir -p "$home"
  if [ $kind = folder ]; then mkdir "$home/config.cfg" "$home/zelka-kalden.ini"
  else mkfifo "$home/config.cfg" "$home/zelka-kalden.ini"; fi
  game "$home"
  [ $st -eq 0 ] || fail "a $kind named config.cfg must be ignored, not stop the game (status $st): $err"
  [ "$(echo "$err" | grep -c 'config.cfg is a')" -eq 1 ] || fail "the $kind config.cfg must be told once: $err"
  [ "$(echo "$err" | grep -c 'zelka-kalden.ini is a')" -eq 1 ] || fail "the $kind ini must be told once: $err"
done

# 6. The disk fills while a replay is saved over an old one (the game's save goes
#    through the same writer as zksim --record): a message, the old replay intact.
if [ "$(id -u)" -eq 0 ] && mkdir -p "$TMP/full" && mount -t tmpfs -o size=300k tmpfs "$TMP/full" 2>/dev/null; then
  MOUNTS+=("$TMP/full")
  "$ZKSIM" --stage 1 --debug --frames 200 --input "$INPUT" --record "$TMP/full/game.zkr" >/dev/null 2>&1 \
    || fail "the first replay must fit"
  sum="$(md5sum < "$TMP/full/game.zkr")"
  out="$("$ZKSIM" --stage 1 --debug --frames 300 --input "$INPUT" --record "$TMP/full/game.zkr" 2>&1)"; st=$?
  [ $st -eq 1 ] || fail "a replay save on a full disk must fail with 1 (got $st): $out"
  echo "$out" | grep -q 'game.zkr.*No space left on device' || fail "no clear message: $out"
  [ "$(md5sum < "$TMP/full/game.zkr")" = "$sum" ] || fail "the old replay changed"
  [ "$(ls "$TMP/full")" = "game.zkr" ] || fail "something was left behind: $(ls "$TMP/full")"
else
  echo "note: no small disk can be mounted here; the full-disk case runs in the unit tests only (FullDisk.*)"
fi
# 7. No display (plain SSH, a wrong DISPLAY): one line and status 1, rather than a
#    game running unseen on SDL's offscreen driver. A driver asked for by name
#    (SDL_VIDEODRIVER=dummy, as above) is still used.
mkdir -p -m 700 "$TMP/run"  # a runtime folder without a display server in it
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$TMP/run" SDL_AUDIODRIVER=dummy \
  "$EXE" --home "$TMP/nodisplay" --frames 60 2>&1)"; st=$?
[ $st -eq 1 ] || fail "without a display the game must stop with 1 (got $st): $out"
[ "$out" = "zelka-kalden: no display: set DISPLAY or WAYLAND_DISPLAY" ] || fail "not the one clear line: $out"

# 8. A remembered window scale out of bounds: the game starts, in a window that fits.
for scale in 100 99999999999; do
  mkdir -p "$TMP/scale$scale"
  printf '\200' > "$TMP/scale$scale/config.cfg"  # window mode
  printf 'window_scale=%s\n' "$scale" > "$TMP/scale$scale/zelka-kalden.ini"
  game "$TMP/scale$scale"
  [ $st -eq 0 ] || fail "window_scale=$scale must not stop the game (status $st): $err"
  grep -qx 'window_scale=[1-9][0-9]\?' "$TMP/scale$scale/zelka-kalden.ini" \
    || fail "window_scale=$scale was not replaced by a fitting scale: $(cat "$TMP/scale$scale/zelka-kalden.ini")"
  [ "$(sed -n 's/window_scale=//p' "$TMP/scale$scale/zelka-kalden.ini")" -le 4 ] \
    || fail "the window for window_scale=$scale is larger than the dummy desktop"
done

# 9. The build tree's game keeps its files in the build folder, wherever it is started.
mkdir -p "$TMP/tree" "$TMP/repo"
cp "$EXE" "$TMP/tree/zelka-kalden"
ln -s "$DATA" "$TMP/tree/data"
(cd "$TMP/repo" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/tree/zelka-kalden" --frames 30 >/dev/null 2>&1) \
  || fail "the build-tree game did not run"
[ -z "$(ls -A "$TMP/repo")" ] || fail "files were left where the game was started: $(ls -A "$TMP/repo")"
[ -e "$TMP/tree/config.cfg" ] || fail "the build-tree game's settings are not in its folder"

# 10. The command line: --version, --data and ZK_DATA_DIR, a replay file.
"$EXE" --version | grep -qx 'zelka-kalden [0-9.]*' || fail "--version: $("$EXE" --version 2>&1)"
mkdir -p "$TMP/nodata/bin"
cp "$EXE" "$TMP/nodata/bin/zelka-kalden"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/nodata/bin/zelka-kalden" --home "$TMP/nodata" --data "$DATA" --frames 30 2>&1)"; st=$?
[ $st -eq 0 ] || fail "--data DIR must be used (status $st): $out"
out="$(ZK_DATA_DIR="$DATA" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/nodata/bin/zelka-kalden" --home "$TMP/nodata" --frames 30 2>&1)"; st=$?
[ $st -eq 0 ] || fail "ZK_DATA_DIR must be used (status $st): $out"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$TMP/nodata/bin/zelka-kalden" --home "$TMP/nodata" --data "$TMP/gone" --frames 30 2>&1)"; st=$?
[ $st -eq 1 ] || fail "a --data folder without data must stop with 1 (got $st): $out"
echo "$out" | grep -q "$TMP/gone given with --data" || fail "the bad --data folder is not named: $out"
# A replay file anywhere, named relative to where the game starts, plays at once.
REPLAY="$(dirname "$INPUT")/../game-normal.zkr"
mkdir -p "$TMP/replays/here"
cp "$REPLAY" "$TMP/replays/my game.zkr"
out="$(cd "$TMP/replays/here" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$EXE" --home "$TMP/rh" --frames 120 "../my game.zkr" 2>&1)"; st=$?
[ $st -eq 0 ] || fail "a replay file must play (status $st): $out"
echo "$out" | grep -q "playing the replay $TMP/replays/my game.zkr" || fail "the replay was not played: $out"
printf 'not a replay' > "$TMP/replays/bad.zkr"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$EXE" --home "$TMP/rh" --frames 30 --replay "$TMP/replays/bad.zkr" 2>&1)"; st=$?
[ $st -eq 1 ] || fail "a file that is not a replay must stop with 1 (got $st): $out"
echo "$out" | grep -q "bad.zkr is not a usable replay" || fail "no clear message for a bad replay: $out"

echo "desktop faults: all checks passed"
