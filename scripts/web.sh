#!/usr/bin/env bash
# The browser edition: builds the game library with emscripten into build-web/ and
# puts the site (index.html, the .js, the .wasm, the packed data, sounds and music)
# into build-web/site/.
#
#   scripts/web.sh          install what is missing, build, print how to serve it
#   scripts/web.sh --test   the same, then play the site in headless Chromium and
#                           compare its games with the native zksim
#
# The native tree build/ makes the data and the generated header (and zksim for the
# test); the web tree only compiles the game library and src/platform/web.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

TEST=0
case "${1:-}" in
  --test) TEST=1 ;;
  "") ;;
  -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
  *) echo "usage: scripts/web.sh [--test]" >&2; exit 2 ;;
esac

# ---- what the web build needs besides the native build's packages
./scripts/install-deps.sh
PACKAGES=(emscripten fluidsynth timgm6mb-soundfont vorbis-tools python3)
if [ "$TEST" = 1 ]; then PACKAGES+=(chromium nodejs npm); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A Node.js from elsewhere (with its own npm) serves as well as Debian's.
if [ "$TEST" = 1 ] && command -v node >/dev/null && command -v npm >/dev/null; then
  kept=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done
  missing=("${kept[@]+"${kept[@]}"}")
fi
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2

JOBS=${ZK_JOBS:-$(nproc)}
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# ---- the native tree: data, the generated header, zksim
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}"
fi
cmake --build build -j"$JOBS" --target zksim zk_stages zk_art zk_stagepics zk_sfx zk_music

# ---- pictures for the page: RGB bytes, gzip-compressed (the browser unpacks them
# natively, far faster than it decodes PNG pictures of this size), fetched and
# unpacked by the page's worker. The title's small ones come at once; the three tall
# stage pictures (most of the bytes) only when the game is about to want one. The
# turned sheets of the vertical screen are left out: the page never turns.
mkdir -p build-web/pictures
for png in build/data/pictures/{chip,msk}.png build/data/pictures/stage*.png; do
  name=$(basename "$png" .png)
  size=$(identify -format '%wx%h' "$png")
  out="build-web/pictures/$name.$size.rgb.gz"
  if [ ! -f "$out" ] || [ "$png" -nt "$out" ]; then
    rm -f build-web/pictures/"$name".*.rgb.gz
    convert "$png" -depth 8 rgb:- | gzip -6 > "$out.part"
    mv "$out.part" "$out"
  fi
done

# ---- the web tree
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZK_NATIVE_BUILD="$ROOT/build" "${LAUNCHER[@]}"
fi
cmake --build build-web -j"$JOBS"

SITE=build-web/site
mkdir -p "$SITE/snd" "$SITE/pictures"
rm -rf "$SITE/later"
cp web/index.html web/zk.js web/pictures.js web/manifest.webmanifest "$SITE/"
cp docs/how-to-play.png "$SITE/"
cp build/data/pictures/icon.png "$SITE/icon.png"
convert build/data/pictures/icon.png -filter point -resize 192x192 "$SITE/icon-192.png"
rm -f "$SITE"/pictures/*.rgb.gz
cp build-web/pictures/*.rgb.gz "$SITE/pictures/"
python3 - "$SITE/pictures" <<'EOF2'
import json, os, re, sys
d = sys.argv[1]
out = []
for f in sorted(os.listdir(d)):
    m = re.fullmatch(r'(.+)\.(\d+)x(\d+)\.rgb\.gz', f)
    if not m:
        continue
    name, w, h = m.group(1), int(m.group(2)), int(m.group(3))
    # The tall stage pictures come when the game is about to want them.
    out.append({'file': f, 'name': name, 'width': w, 'height': h, 'late': name.startswith('stage') and h > 1000})
with open(os.path.join(d, 'list.json.part'), 'w') as fh:
    json.dump(out, fh, indent=1)
os.replace(os.path.join(d, 'list.json.part'), os.path.join(d, 'list.json'))
EOF2
cp build/data/snd/zkse*.wav "$SITE/snd/"
# Music: rendered again only when a tune changed.
stale=0
for mid in build/data/snd/bgmz*.mid; do
  ogg="$SITE/snd/$(basename "$mid" .mid).ogg"
  if [ ! -f "$ogg" ] || [ "$mid" -nt "$ogg" ] || [ scripts/web-music.py -nt "$ogg" ]; then stale=1; fi
done
if [ "$stale" = 1 ] || [ ! -f "$SITE/snd/music.json" ]; then
  python3 scripts/web-music.py "$SOUNDFONT" "$SITE/snd" build/data/snd/bgmz*.mid
fi
python3 - "$SITE/snd" <<'EOF'
import glob, json, os, sys
d = sys.argv[1]
effects = sorted(os.path.basename(p)[4:6] for p in glob.glob(os.path.join(d, 'zkse*.wav')))
music = json.load(open(os.path.join(d, 'music.json')))
with open(os.path.join(d, 'sounds.json.part'), 'w') as f:
    json.dump({'effects': effects, 'music': music}, f, indent=1, sort_keys=True)
os.replace(os.path.join(d, 'sounds.json.part'), os.path.join(d, 'sounds.json'))
EOF

# The service worker keeps the site under a name that changes with its files.
version=$(cd "$SITE" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
early=$(python3 -c 'import json,sys; print("\x27, \x27".join("pictures/" + p["file"] for p in json.load(open(sys.argv[1])) if not p["late"]))' "$SITE/pictures/list.json")
sed -e "s/@VERSION@/$version/" -e "s|'@EARLY@'|'$early'|" web/sw.js > "$SITE/sw.js.part"
mv "$SITE/sw.js.part" "$SITE/sw.js"

echo
echo "The site is in $SITE/ ($(du -sh "$SITE" | cut -f1)). Serve it and open it in a browser:"
echo "  python3 -m http.server 8000 --bind 127.0.0.1 --directory $SITE"
echo "  then http://127.0.0.1:8000/"

if [ "$TEST" = 1 ]; then
  # puppeteer-core drives the installed Chromium; it never downloads a browser.
  if [ ! -d web/node_modules/puppeteer-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
  fi
  # The score board serves the site in the last part of the test, when it is built.
  BOARD=()
  if cmake --build build --target help | grep '^\.\.\. zkboard$' >/dev/null; then
    cmake --build build -j"$JOBS" --target zkboard
    BOARD=(--zkboard build/zkboard)
  fi
  # A browser that dies under a loaded machine is tried once more; a real fault
  # fails both runs.
  run_web_test() {
    node web/test.mjs --site "$SITE" --zksim build/zksim --replays tests/replays --chromium /usr/bin/chromium "${BOARD[@]+"${BOARD[@]}"}"
  }
  if ! run_web_test; then
    echo "web test: the first run failed; running it once more"
    run_web_test
  fi
fi
