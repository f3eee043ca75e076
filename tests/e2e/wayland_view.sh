#!/usr/bin/env bash
# The program on Wayland, on a compositor with no seat (its window is
# configured once and never activated) and on one with a seat: the view
# shows the start-up scene, opaque, with exactly the pixels of the same
# frame on X11; the program ends with exit code 0 on SIGTERM and on the
# close button of its title bar.
. "$(dirname "$0")/lib.sh"

# check_view PNG: the view is 480x519 and shows the start-up scene; saves
# the view alone as PNG.view.png.
check_view() {
  local shot=$1 w h x y
  read -r w h x y < <(view_box "$shot")
  [ "$w" = 480 ] && [ "$h" = 519 ] || fail "the view's background covers ${w}x${h}, not 480x519"
  convert "$shot" -alpha off -crop "480x519+$x+$y" +repage "$shot.view.png"
  convert "$shot.view.png" -depth 8 rgb:"$WORK/view.rgb"
  python3 - "$WORK/view.rgb" <<'PY' || fail "the view's pixels: see above"
import math, sys
w, h = 480, 519
data = open(sys.argv[1], "rb").read()
px = lambda x, y: tuple(data[3 * (y * w + x): 3 * (y * w + x) + 3])
bg = (230, 252, 252)
# Opaque: the background is the clear colour exactly, not blended with
# what lies under the window, all round the edge of the view.
edge = [(x, y) for x in range(w) for y in (0, 1, h - 2, h - 1)] + \
       [(x, y) for y in range(h) for x in (0, 1, w - 2, w - 1)]
wrong = [(p, px(*p)) for p in edge if px(*p) != bg]
if wrong:
    sys.exit(f"{len(wrong)} edge pixels are not {bg}, e.g. {wrong[:3]}")
# Where A (20, 40, 60) lands at the start-up angles 30 (about X) and 20
# (about Y): the view turns the point, the box of +-1.5 fills the view.
def rot(axis, deg, p):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    x, y, z = p
    if axis == "x": return (x, c * y - s * z, s * y + c * z)
    if axis == "y": return (c * x + s * z, y, -s * x + c * z)
    return (c * x - s * y, s * x + c * y, z)
p = (0.2, 0.4, 0.6)
for axis, deg in (("x", 90), ("z", 180), ("y", 20), ("x", 30)):
    p = rot(axis, deg, p)
ax, ay = (p[0] / 1.5 + 1) / 2 * w, h - (p[1] / 1.5 + 1) / 2 * h
red = [(x + 0.5, y + 0.5) for y in range(int(ay) - 20, int(ay) + 21)
       for x in range(int(ax) - 20, int(ax) + 21)
       if 0 <= x < w and 0 <= y < h and px(x, y)[0] > 200 and px(x, y)[1] < 110 and px(x, y)[2] < 110]
if len(red) < 100:
    sys.exit(f"only {len(red)} red pixels of A near ({ax:.1f}, {ay:.1f})")
cx = sum(r[0] for r in red) / len(red)
cy = sum(r[1] for r in red) / len(red)
if abs(cx - ax) > 1.5 or abs(cy - ay) > 1.5:
    sys.exit(f"A's marker is centred at ({cx:.1f}, {cy:.1f}), not ({ax:.1f}, {ay:.1f})")
print(f"view opaque; A at ({cx:.1f}, {cy:.1f}) for ({ax:.1f}, {ay:.1f})")
PY
}

# The same frame on X11, for the comparison.
start_private_x 1280x1024
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$KORVEX" >"$WORK/x11.log" 2>&1 </dev/null &
PROGRAM_PID=$!
for _ in $(seq 200); do
  import -window root "$WORK/x11.png" 2>/dev/null &&
    [ "$(view_box "$WORK/x11.png" | cut -d' ' -f1-2)" = "480 519" ] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early on X11: $(cat "$WORK/x11.log")"
  sleep 0.1
done
check_view "$WORK/x11.png"
# The grid's own pixels: those that change when the grid switch ("Сетка",
# in the control panel under the view's top right corner) is turned off.
read -r _ _ vx vy < <(view_box "$WORK/x11.png")
xdotool mousemove $((vx + 480 + 1 + 72 + 8)) $((vy + 344 + 104 + 12)) click 1
# The view redrawn without the grid, and standing still.
grid_pixels=0
for _ in $(seq 20); do
  settled_shot root "$WORK/x11-grid-off.png" 0.2
  convert "$WORK/x11-grid-off.png" -alpha off -crop "480x519+$vx+$vy" +repage "$WORK/grid-off.view.png"
  grid_pixels=$(differing_pixels "$WORK/x11.png.view.png" "$WORK/grid-off.view.png")
  [ "$grid_pixels" -gt 1000 ] && break
done
[ "$grid_pixels" -gt 1000 ] || fail "the grid switch changed $grid_pixels pixels on X11"
kill -TERM "$PROGRAM_PID"
wait "$PROGRAM_PID" || fail "exit code $? on X11"
PROGRAM_PID=
stop_private_x

# on_wayland KIND: the program on a weston of that kind; the view must be
# the X11 one.
on_wayland() {
  start_weston "$1"
  # The pointer out of the way of the view.
  [ "$1" = seat ] && DISPLAY=$KORVEX_WESTON_X_DISPLAY xdotool mousemove 5 1000
  env -u DISPLAY QT_QPA_PLATFORM=wayland "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  local shown=
  for _ in $(seq 100); do
    if weston_shot "$WORK/wayland.png" &&
      [ "$(view_box "$WORK/wayland.png" | cut -d' ' -f1-2)" = "480 519" ]; then
      shown=1
      break
    fi
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$1: the program ended early: $(cat "$WORK/program.log")"
    sleep 0.2
  done
  [ -n "$shown" ] || fail "$1: no view of 480x519 on the screen within 20 s"
  check_view "$WORK/wayland.png"
  expect_same_image "$WORK/x11.png.view.png" "$WORK/wayland.png.view.png" \
    "$1: the view (against the X11 one)"
  echo "$1: the view on Wayland equals the view on X11, pixel for pixel, its $grid_pixels grid pixels included"
  [ ! -s "$WORK/program.log" ] || fail "$1: the program said: $(cat "$WORK/program.log")"
}

# wait_end WHAT: the program ends within 10 s with exit code 0.
wait_end() {
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
  echo "$1: exit code 0"
}

# No seat: one configure, never activated.  Ended by the session's SIGTERM.
on_wayland headless
kill -TERM "$PROGRAM_PID"
wait_end "SIGTERM"
stop_weston

# A seat: the window is activated.  Ended by the close button of the title
# bar the toolkit draws (Wayland windows draw their own), clicked through
# weston's own X server, which feeds its seat.
on_wayland seat
read -r _ _ vx vy < <(view_box "$WORK/wayland.png")
DISPLAY=$KORVEX_WESTON_X_DISPLAY \
  xdotool mousemove $((vx + 804 - 14)) $((vy - 16)) sleep 0.3 click 1
wait_end "the close button"
