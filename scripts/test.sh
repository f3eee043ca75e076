#!/usr/bin/env bash
# Installs what is missing, builds with the tests, and runs them with ctest
# on a private virtual X server, so the tests that open windows have a
# display even where there is none (CI).  Exits with ctest's code.
#
#   bash scripts/test.sh [extra ctest arguments...]
#
# BUILD_DIR (default build) may be set in the environment.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_DIR=${BUILD_DIR:-build}
bash scripts/build.sh -DBUILD_TESTING=ON

runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/korvex-test.XXXXXX")
chmod 700 "$runtime_dir"
trap 'rm -rf "$runtime_dir"' EXIT

# Qt wants a private runtime directory; software OpenGL on the virtual
# screen; X, never Wayland.
export XDG_RUNTIME_DIR=$runtime_dir
export LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY

rc=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure "$@" </dev/null || rc=$?
exit "$rc"
