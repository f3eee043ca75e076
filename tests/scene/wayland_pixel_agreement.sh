#!/usr/bin/env bash
# The view draws the same pixels on Wayland as on X11: the picture suite
# runs once on each (a private X server; a private headless weston) and
# keeps its frames, and the frames of three states must be equal pixel for
# pixel: the start-up view, both angles at 0, and the grid switched off.
#
#   bash tests/scene/wayland_pixel_agreement.sh PATH/TO/scene_window_tests
set -uo pipefail
TESTS=${1:?path of scene_window_tests}
HERE=$(dirname "$0")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
KORVEX_SCENE_SHOTS=$WORK/x11 bash "$HERE/../../scripts/xserver.sh" 1280x1024 "$TESTS" >"$WORK/x11.log" 2>&1 ||
  fail "the picture suite failed on X11: $(tail -n 20 "$WORK/x11.log")"
KORVEX_SCENE_SHOTS=$WORK/wayland bash "$HERE/../../scripts/weston.sh" headless "$TESTS" >"$WORK/wayland.log" 2>&1 ||
  fail "the picture suite failed on Wayland: $(tail -n 20 "$WORK/wayland.log")"
for frame in start-up angles-0-0 grid-off; do
  for side in x11 wayland; do
    [ -s "$WORK/$side/$frame.png" ] || fail "no $frame frame from $side"
  done
  differing=$(compare -metric AE "$WORK/x11/$frame.png" "$WORK/wayland/$frame.png" null: 2>&1) ||
    fail "$frame: the frames differ in ${differing} pixels"
  [ "$differing" = 0 ] || fail "$frame: the frames differ in $differing pixels"
  echo "$frame: equal on X11 and Wayland, $(identify -format '%wx%h' "$WORK/x11/$frame.png")"
done
