#!/usr/bin/env bash
# Installs what is missing, builds with the tests, and runs them with ctest
# on a private virtual X server (scripts/xserver.sh), so the tests that open windows have a
# display even where there is none (CI).  Exits with ctest's code.
#
#   bash scripts/test.sh [extra ctest arguments...]
#
# BUILD_DIR (default build) may be set in the environment;
# KORVEX_TEST_NO_BUILD=1 runs the tests of the build there as it is
# (scripts/sanitize.sh builds its own).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_DIR=${BUILD_DIR:-build}
if [[ ${KORVEX_TEST_NO_BUILD:-} != 1 ]]; then
  bash scripts/build.sh -DBUILD_TESTING=ON
fi

source scripts/xserver.sh
# Qt wants a private runtime directory; software OpenGL on the virtual
# screen; X, never Wayland.
runtime_dir=$(make_private_dir)
trap 'stop_private_x; rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR=$runtime_dir
export LIBGL_ALWAYS_SOFTWARE=1
start_private_x 1280x1024

rc=0
ctest --test-dir "$BUILD_DIR" --output-on-failure "$@" </dev/null || rc=$?
exit "$rc"
