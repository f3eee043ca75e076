#!/usr/bin/env bash
# wayland_frame_race.sh PROGRAM [ARGS...]
#
# Runs PROGRAM on a weston with a seat (scripts/weston.sh) with the
# toolkit's frame-callback thread slowed: slow_frame_thread.cpp, built here
# into a temporary directory and preloaded, makes every wl_proxy_destroy
# off the main thread wait 20 ms.  Qt 6.4's Wayland client destroys a
# window's frame callback on that thread and only then takes the window's
# lock, so a window hidden or destroyed right after a frame meets that
# thread there every time instead of now and then: the abort in
# libwayland-client (wl_proxy_unref: Assertion `proxy->refcount > 0') or
# "QWaitCondition::wakeAll(): mutex lock failure".  Exits with PROGRAM's
# code.  For running by hand, as docs/testing.md describes; not a test of
# CTest's.  E.g.:
#   QT_SCALE_FACTOR=1.25 bash tests/tools/wayland_frame_race.sh \
#     build/tests/platform_tests '--gtest_filter=OpenGLPanel.*:TitleBar.*'
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -shared -fPIC -O1 -o "$work/slow_frame_thread.so" "$here/slow_frame_thread.cpp" -ldl || exit 1
bash "$here/../../scripts/weston.sh" seat env LD_PRELOAD="$work/slow_frame_thread.so" "$@"
