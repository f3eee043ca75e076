#!/usr/bin/env bash
# wayland_frame_race.sh PROGRAM [ARGS...]
#
# Runs PROGRAM on a weston with a seat (scripts/weston.sh) with the
# toolkit's frame-callback thread slowed by the preloaded library the build
# makes of slow_frame_thread.cpp (BUILD_DIR, default build/; a build
# without the sanitizers), as the ctest wayland_frames_come_back does: a
# window hidden or destroyed right after a frame then meets that thread
# every time instead of now and then, and Qt 6.4 aborts in
# libwayland-client (wl_proxy_unref: Assertion `proxy->refcount > 0') or
# prints "QWaitCondition::wakeAll(): mutex lock failure".  Exits with
# PROGRAM's code.  For running by hand, as docs/testing.md describes.
# E.g.:
#   QT_SCALE_FACTOR=1.25 bash tests/tools/wayland_frame_race.sh \
#     build/tests/platform_tests '--gtest_filter=OpenGLPanel.*:TitleBar.*'
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
library=$(realpath -m "${BUILD_DIR:-build}/tests/libslow_frame_thread.so")
if [[ ! -f $library ]]; then
  echo "wayland_frame_race.sh: no $library (cmake --build ${BUILD_DIR:-build} --target slow_frame_thread)" >&2
  exit 1
fi
bash "$here/../../scripts/weston.sh" seat env LD_PRELOAD="$library" "$@"
