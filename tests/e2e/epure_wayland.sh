#!/usr/bin/env bash
# The épure window on Wayland, on a weston with a seat (its keyboard and
# pointer driven through weston's own X server): F3 and the view's menu
# open it wherever the compositor places it; its three circles keep the
# drawing's convention; a new coordinate in a spin edit moves them and a
# screen reader hears the new description; the SVG saved from its menu
# holds the circles at the same places; the main window's view is the
# same pixels with the épure open and closed; Home on it brings the point
# in space as the main view sees it, Space plays it back to the flat
# drawing; the program ends with exit code 0 on SIGTERM and on the main window's
# close button with the épure open.
if [ -z "${KORVEX_TEST_SESSION_BUS:-}" ]; then
  KORVEX_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
HERE=$(dirname "$0")
. "$HERE/lib.sh"

# circles SHOT X Y Z: the three circles anywhere on the screen but in the
# main window keep the convention for the point (x, y, z): A1 and A2 on one
# vertical, A2 and A3 on one horizontal, A1 below A2 by y + z units and A3
# right of A2 by x + y, at one scale.  Sets CIRCLES to "A1X A1Y A2X ...".
circles() {
  local out
  # The main window's area painted over in white, so that only the
  # épure's circles are looked at.
  convert "$WORK/$1.png" -alpha off -fill white \
    -draw "rectangle $VX,$((VY - 40)) $((VX + 804)),$((VY + 519))" "$WORK/$1.masked.png"
  out=$(python3 "$HERE/../e2e/epure_circles.py" "$WORK/$1.masked.png") || fail "the circles in $1.png: $out"
  CIRCLES=$(awk '{printf "%s %s ", $2, $3}' <<<"$out")
  # shellcheck disable=SC2086
  python3 - "$2" "$3" "$4" $CIRCLES <<'PY' || fail "the circles' places in $1.png"
import sys
x, y, z, a1x, a1y, a2x, a2y, a3x, a3y = map(float, sys.argv[1:])
assert abs(a1x - a2x) <= 1, f"A1 and A2 not on one vertical: {a1x} {a2x}"
assert abs(a2y - a3y) <= 1, f"A2 and A3 not on one horizontal: {a2y} {a3y}"
s = (a3x - a2x) / (x + y)
assert s > 1, f"scale {s}"
assert abs((a1y - a2y) - s * (y + z)) <= 1.5, f"A1 below A2 by {a1y - a2y}, not {s * (y + z):.1f}"
print(f"A1 ({a1x}, {a1y}) A2 ({a2x}, {a2y}) A3 ({a3x}, {a3y}): scale {s:.3f}")
PY
}


# find_view SHOT: sets VX VY, the view's corner on the screen.
find_view() {
  VX=
  for _ in $(seq 100); do
    seat xdotool mousemove 5 1015
    if weston_shot "$WORK/$1.png" && [ "$(view_box "$WORK/$1.png" | cut -d' ' -f1-2)" = "480 519" ]; then
      read -r _ _ VX VY < <(view_box "$WORK/$1.png")
      return 0
    fi
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK/program.log")"
    sleep 0.2
  done
  fail "no view of 480x519 on the screen within 20 s"
}

# wait_epure SHOT: waits for the épure's three circles on the screen.
wait_epure() {
  for _ in $(seq 50); do
    seat_shot "$1"
    python3 "$HERE/../e2e/epure_circles.py" "$WORK/$1.png" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "no épure on the screen"
}

start_weston seat || fail "weston did not start"
start_accessibility_bus
env -u DISPLAY QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KORVEX" \
  >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
find_view start
# The compositor places the windows; the main window is taken by its title
# bar to the screen's left edge, to leave room for the épure beside it.
drag $((VX + 200)) $((VY - 10)) $((4 - VX)) 0
find_view start
echo "the main window's view at $VX,$VY"
seat_shot closed
convert "$WORK/closed.png" -alpha off -crop "480x519+$VX+$VY" +repage "$WORK/view-closed.png"

# F3 on the main window, which the seat has activated.
seat xdotool key F3
wait_epure open
# The épure's client area from its circles (O in the middle of 420x460,
# A2 at (-20, 60) and A3 at (40, 60) at the start-up point), then the
# épure taken by its title bar to the right of the main window.
read -r EX EY < <(python3 "$HERE/../e2e/epure_circles.py" "$WORK/open.png" | awk '
  $1 == "A2" {x2 = $2; y2 = $3} $1 == "A3" {x3 = $2}
  END {s = (x3 - x2) / 60; printf "%d %d\n", x2 + 20 * s - 210, y2 + 60 * s - 230}')
drag $((EX + 60)) $((EY - 10)) $((VX + 830 - EX)) 0
seat_shot open
circles open 20 40 60
read -r _ _ b2x b2y b3x _ <<<"$CIRCLES"
convert "$WORK/open.png" -alpha off -crop "480x519+$VX+$VY" +repage "$WORK/view-open.png"
expect_same_image "$WORK/view-closed.png" "$WORK/view-open.png" "with the épure open, the view"
echo "F3 opened the épure; the view is the same pixels"

# Y to 80, typed in its spin edit.
seat xdotool mousemove $((VX + 480 + 1 + 128 + 20)) $((VY + 344 + 40 + 17)) click 1
sleep 0.3
# Typed through the seat's keyboard; a screen reader hears the new
# description.
EPURE_EXPECT="A₁ (20; 80), A₂ (20; 60), A₃ (80; 60)" \
  seat /usr/bin/python3 "$HERE/../e2e/epure_atspi.py" "$PROGRAM_PID" ctrl+a 8 0 ||
  fail "the épure over AT-SPI"
seat_shot moved
circles moved 20 80 60
read -r _ _ a2x a2y a3x _ <<<"$CIRCLES"
python3 -c "import sys; sys.exit(not (abs($a2x - $b2x) < 0.5 and abs($a2y - $b2y) < 0.5 and $a3x > $b3x + 10))" ||
  fail "Y 40 -> 80 did not move A3 right, A2 staying"
echo "Y 40 -> 80 moved the circles"

# The SVG, saved from the épure's menu (its second item, about 31 pixels
# below the pointer) through the save dialog: the same circles, at the
# same places in the drawing as on the screen.
read -r a1x a1y a2x a2y a3x a3y <<<"$CIRCLES"
seat xdotool mousemove $((VX + 830 + 20)) $((EY + 20)) sleep 0.3 click 3 sleep 0.6
seat xdotool mousemove $((VX + 830 + 60)) $((EY + 20 + 31)) sleep 0.3 click 1
sleep 1.5
seat xdotool key ctrl+a
seat xdotool type --delay 30 "$WORK/epure.svg"
seat xdotool key Return
for _ in $(seq 50); do [ -s "$WORK/epure.svg" ] && break; sleep 0.1; done
[ -s "$WORK/epure.svg" ] || fail "no SVG saved (program log: $(cat "$WORK/program.log"))"
python3 - "$WORK/epure.svg" "$a1x" "$a1y" "$a2x" "$a2y" "$a3x" "$a3y" <<'PY' || fail "the SVG's circles"
import re, sys
svg = open(sys.argv[1], encoding="utf-8").read()
s1x, s1y, s2x, s2y, s3x, s3y = map(float, sys.argv[2:])
colours = {"#00001f": "A1", "#00000a": "A2", "#000005": "A3"}
found = {}
for cx, cy, fill in re.findall(r'<circle [^>]*?cx="([-0-9.e]+)" cy="([-0-9.e]+)" r="[-0-9.e]+" fill="(#[0-9a-fA-F]{6})"', svg):
    if fill.lower() in colours:
        found[colours[fill.lower()]] = (float(cx), float(cy))
assert sorted(found) == ["A1", "A2", "A3"], f"circles: {found}"
w, h = map(float, re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', svg).groups())
# The screen's circles taken to the épure's client area by A2, whose place
# on the screen and in the drawing ties the two together; then every
# circle must agree.
dx, dy = found["A2"][0] - s2x, found["A2"][1] - s2y
for name, (sx, sy) in (("A1", (s1x, s1y)), ("A3", (s3x, s3y))):
    x, y = found[name]
    assert abs(x - (sx + dx)) <= 1 and abs(y - (sy + dy)) <= 1, f"{name}: ({x}, {y}) in the SVG"
# And A2 where the drawing puts it for (20, 80, 60) on a sheet of w x h.
s = (found["A3"][0] - found["A2"][0]) / 100
assert abs(found["A2"][0] - (w / 2 - 20 * s)) <= 1 and abs(found["A2"][1] - (h / 2 - 60 * s)) <= 1
print("SVG circles:", {k: (round(v[0], 1), round(v[1], 1)) for k, v in sorted(found.items())})
PY

# The planes brought together: Home on the épure (focused again once the
# dialog is gone) takes it to the point in space, its circles' offsets
# from A in proportion to the main view's model at 30°/20°; Space plays
# it back to the flat drawing.
# spatial_shot NAME: the masked shot's circles with A, or nothing.
spatial_shot() {
  seat_shot "$1"
  convert "$WORK/$1.png" -alpha off -fill white \
    -draw "rectangle $VX,$((VY - 40)) $((VX + 804)),$((VY + 519))" "$WORK/$1.masked.png"
  python3 "$HERE/../e2e/epure_circles.py" "$WORK/$1.masked.png" --with-a 2>/dev/null
}
seat xdotool mousemove $((VX + 830 + 210)) $((EY - 10)) click 1 sleep 0.3 key Home
spatial=
for _ in $(seq 50); do
  spatial=$(spatial_shot spatial) && break
  sleep 0.2
done
[ -n "$spatial" ] || fail "Home did not bring the point in space"
python3 "$HERE/../e2e/epure_spatial.py" 30 20 20 80 60 <<<"$spatial" || fail "the circles at 0°"
seat xdotool key space
for _ in $(seq 100); do
  spatial_shot flat >/dev/null || break
  sleep 0.1
done
sleep 0.3
seat_shot flat
circles flat 20 80 60
echo "Space played it back to the flat drawing"

# SIGTERM with the épure open.
kill -TERM "$PROGRAM_PID"
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM with the épure open: exit code $EXIT_CODE"
echo "SIGTERM with the épure open: exit code 0"

# Again: opened from the view's menu, then the main window's close button.
env -u DISPLAY QT_QPA_PLATFORM=wayland "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
find_view start2
sleep 0.5
seat xdotool mousemove $((VX + 100)) $((VY + 450)) click 3
sleep 0.5
# The menu opens with its corner at the pointer: copy, save, a separator,
# then the épure's item, about 56 pixels down.
seat xdotool mousemove $((VX + 160)) $((VY + 450 + 56)) sleep 0.3 click 1
wait_epure menu

echo "the view's menu opened the épure"
# The main window raised by a click on its title, in case the compositor
# put the épure over its close button, then the close button.
seat xdotool mousemove $((VX + 200)) $((VY - 10)) sleep 0.3 click 1 sleep 0.5
seat xdotool mousemove $((VX + 804 - 14)) $((VY - 16)) sleep 0.3 click 1
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "the close button with the épure open: exit code $EXIT_CODE"
echo "the main window's close button with the épure open: exit code 0"
