#!/usr/bin/env bash
# The view draws the same pixels on Wayland as on X11: the picture suite
# runs once on each (a private X server; a private headless weston) and
# keeps its frames, and the frames of three states must be equal pixel for
# pixel: the start-up view, both angles at 0, and the grid switched off.
#
#   bash tests/scene/wayland_pixel_agreement.sh [SCALE] PATH/TO/scene_window_tests
#
# SCALE: the same at that scale factor (QT_SCALE_FACTOR), on an X server
# with room for the largest window.  At such a factor the program draws its
# own title bars on Wayland (the toolkit's would leave the client area a
# pixel off its size), so the frames are of the same size there too.
set -uo pipefail
SCALE=
(($# > 1)) && SCALE=$1 && shift
TESTS=${1:?path of scene_window_tests}
HERE=$(dirname "$0")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
screen=1280x1024
at=
if [ -n "$SCALE" ]; then
  export QT_SCALE_FACTOR=$SCALE KORVEX_EXPECT_SCALE=$SCALE
  screen=2560x2048
  at=" at scale $SCALE"
fi
KORVEX_SCENE_SHOTS=$WORK/x11 bash "$HERE/../../scripts/xserver.sh" "$screen" "$TESTS" >"$WORK/x11.log" 2>&1 ||
  fail "the picture suite failed on X11: $(tail -n 20 "$WORK/x11.log")"
KORVEX_SCENE_SHOTS=$WORK/wayland bash "$HERE/../../scripts/weston.sh" headless "$TESTS" >"$WORK/wayland.log" 2>&1 ||
  fail "the picture suite failed on Wayland: $(tail -n 20 "$WORK/wayland.log")"
for frame in start-up angles-0-0 grid-off; do
  for side in x11 wayland; do
    [ -s "$WORK/$side/$frame.png" ] || fail "no $frame frame from $side"
  done
  x11_size=$(identify -format '%wx%h' "$WORK/x11/$frame.png")
  wayland_size=$(identify -format '%wx%h' "$WORK/wayland/$frame.png")
  [ "$x11_size" = "$wayland_size" ] ||
    fail "$frame$at: the view is $wayland_size device pixels on Wayland, $x11_size on X11"
  differing=$(compare -metric AE "$WORK/x11/$frame.png" "$WORK/wayland/$frame.png" null: 2>&1) ||
    fail "$frame$at: the frames differ in ${differing} pixels"
  [ "$differing" = 0 ] || fail "$frame$at: the frames differ in $differing pixels"
  echo "$frame: equal on X11 and Wayland$at, $x11_size"
done
