#!/usr/bin/env bash
# Builds the Debian package of korvex (both programs) with CPack: a Release
# build with Debian's hardening flags, no tests and no benchmarks,
# installed under /usr, stripped.  Prints the path of the .deb.
#
#   bash scripts/package.sh
#
# PACKAGE_BUILD_DIR (default build-deb) may be set in the environment.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh >&2
BUILD=$(realpath -m "${PACKAGE_BUILD_DIR:-build-deb}")

# The flags Debian builds its packages with (fortified functions, stack
# protector, read-only relocations, immediate binding).
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" CFLAGS="$CFLAGS $CPPFLAGS"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DKORVEX_BENCH=OFF </dev/null >&2
ninja -C "$BUILD" </dev/null >&2
rm -f "$BUILD"/korvex_*.deb
(cd "$BUILD" && cpack -G DEB </dev/null >&2)
ls "$BUILD"/korvex_*.deb
