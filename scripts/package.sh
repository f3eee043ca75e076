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

BUILD=$(realpath -m "${PACKAGE_BUILD_DIR:-build-deb}")

# The flags Debian builds its packages with (fortified functions, stack
# protector, read-only relocations, immediate binding).
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" CFLAGS="$CFLAGS $CPPFLAGS"

# Through the one build script (which installs what is missing); warnings
# are not errors here, even in CI: the hardening flags are Debian's, not
# the project's.
BUILD_DIR=$BUILD BUILD_TYPE=Release bash scripts/build.sh -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DKORVEX_BENCH=OFF -DKORVEX_WERROR=OFF >&2
rm -f "$BUILD"/korvex_*.deb
(cd "$BUILD" && cpack -G DEB </dev/null >&2)
ls "$BUILD"/korvex_*.deb
