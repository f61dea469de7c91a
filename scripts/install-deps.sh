#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the game.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev libfreetype-dev libfontconfig-dev zlib1g-dev
  libimgui-dev
  # Packaging: dpkg-shlibdeps for the .deb; appstreamcli, desktop-file-validate,
  # lintian and the MIME database tools check what the package installs.
  dpkg-dev appstream desktop-file-utils lintian shared-mime-info libfile-mimeinfo-perl
  fonts-misaki fonts-vlgothic
  espeak-ng sox fluidsynth timgm6mb-soundfont
  # The music loops: rendered with fluidsynth and compressed with oggenc (and python3, below).
  vorbis-tools
  xvfb xauth x11-apps
  fonts-dejavu-core
  # X core fonts: the desktop program's error boxes cannot be drawn without them.
  xfonts-base
  # Measuring the desktop program under Xvfb: a window manager (full screen),
  # key presses and screenshot conversion; xprop reads the window's class.
  openbox xdotool imagemagick x11-utils
  # The compiler cache: a second tree of the same sources (the package's after
  # the tests') is built mostly from it.
  ccache
  # The score board (zkboard): HTTP, JSON, SQLite, PostgreSQL (its client library,
  # and the server for the board's tests), Unicode names, SHA-256.
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev postgresql libicu-dev libssl-dev
  # Checks that docs/ARCHITECTURE.md's behaviour map matches the code, and that
  # every source follows .clang-format.
  python3 clang-format
)

# Optional: clang for the fuzz targets and the sanitizer tree (ZK_WITH_CLANG=1).
if [ "${ZK_WITH_CLANG:-0}" = 1 ]; then PACKAGES+=(clang); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
