#!/usr/bin/env bash
# Installs what is missing, then configures and builds with CMake and Ninja.
#
#   bash scripts/build.sh [extra cmake arguments...]
#
# BUILD_DIR (default build) and BUILD_TYPE (default RelWithDebInfo) may be
# set in the environment, and BUILD_TARGETS, the targets to build (default
# all).  With CI=true warnings are errors.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}

args=(-S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE")
# ccache keeps what was compiled before, for this clone and for any other
# clone on the machine: paths are taken relative to the clone's root, and
# the build folder's own path is left out of the hash.
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
if [[ ${CI:-} == true ]]; then
  args+=(-DKORVEX_WERROR=ON)
fi

cmake "${args[@]}" "$@" </dev/null
# shellcheck disable=SC2086 # BUILD_TARGETS is a list of names.
ninja -C "$BUILD_DIR" ${BUILD_TARGETS:-} </dev/null
