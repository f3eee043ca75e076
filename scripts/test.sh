#!/usr/bin/env bash
# Installs what is missing, builds with the tests and builds the page
# (scripts/web.sh, into build-web/), and runs the tests with ctest,
# as many at a time as there are processors (KORVEX_TEST_JOBS changes it; a
# -j among the arguments too), the long random session (app_soak) first.
# Prints how long each stage took, the page's tests' time in each browser
# engine and what an engine skipped, and why.  Exits with ctest's code.
#
#   bash scripts/test.sh [extra ctest arguments...]
#
# Every test program that shows windows runs on a private virtual X server
# of its own (tests/support/own_x_server.sh), every end-to-end script
# starts its own X server or weston (scripts/xserver.sh,
# scripts/weston.sh): tests running at the same time share no focus, no
# clipboard and no server grab.  ctest itself runs on one more private X
# server, the display of the rest (the scene's tests, which draw into
# windows they never map).
#
# BUILD_DIR (default build) may be set in the environment;
# KORVEX_TEST_NO_BUILD=1 runs the tests of the build there and of the page
# in build-web/ as they are (scripts/sanitize.sh builds its own).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_DIR=${BUILD_DIR:-build}
times=()
stage() {  # stage NAME COMMAND...: runs it and notes how long it took
  local start=$SECONDS
  "${@:2}"
  times+=("$1 $((SECONDS - start)) s")
}
if [[ ${KORVEX_TEST_NO_BUILD:-} != 1 ]]; then
  stage build bash scripts/build.sh -DBUILD_TESTING=ON
  stage page bash scripts/web.sh
fi
# The page's test packages from npm (package.json, its lock file), when
# node_modules/ was not installed from this lock file.
if ! cmp -s package-lock.json node_modules/.korvex-lock.json 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error </dev/null
  cp package-lock.json node_modules/.korvex-lock.json
fi

source scripts/xserver.sh
# Qt wants a private runtime directory; software OpenGL on the virtual
# screen; X, never Wayland.
runtime_dir=$(make_private_dir)
trap 'stop_private_x; rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR=$runtime_dir
export LIBGL_ALWAYS_SOFTWARE=1
start_private_x 1280x1024

jobs=${KORVEX_TEST_JOBS:-$(nproc)}
rc=0
start=$SECONDS
junit=$(realpath -m "$BUILD_DIR/ctest-junit.xml")
rm -f "$junit"
# Each test's whole output in the JUnit file, a passing one's too (ctest
# keeps 1 KB of it by default): the page's skips are read from there.
ctest --test-dir "$BUILD_DIR" --output-on-failure --output-junit "$junit" \
  --test-output-size-passed 1048576 --test-output-size-failed 1048576 -j "$jobs" "$@" \
  </dev/null || rc=$?
times+=("tests $((SECONDS - start)) s")
printf -v line '%s, ' "${times[@]}"
echo "test.sh: ${line%, }"
# The page's tests in each engine: their time, and what each engine could
# not run, and why.
if [[ -f $junit ]]; then
  python3 tests/web/report.py "$junit" || true
fi
exit "$rc"
