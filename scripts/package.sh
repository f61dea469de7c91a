#!/usr/bin/env bash
# Makes the Debian package in one step: installs what is missing, configures a tree
# of its own (./build-package, or $PACKAGE_BUILD_DIR) without the tests, benchmarks
# and development tools, builds the game and its data on every core with progress,
# and packs it. Prints the path of the .deb at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR="${PACKAGE_BUILD_DIR:-build-package}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the sources count relative to them and the build folder is not
  # hashed, so that ./build and ./build-package share their objects.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
echo "package: configuring $BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
echo "package: building the game and its data on $(nproc) cores"
cmake --build "$BUILD_DIR" --target zk_game -j"$(nproc)"
echo "package: packing"
rm -f "$BUILD_DIR"/*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
debs=("$BUILD_DIR"/*.deb)
echo "package: made ${debs[0]}"
if command -v lintian >/dev/null; then
  echo "package: lintian"
  lintian --fail-on error,warning "${debs[0]}"
fi
