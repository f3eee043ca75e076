#!/usr/bin/env bash
# The épure window end to end, on a private X server with a window manager
# and a screen wide enough for both windows side by side: F3 and the view's
# menu open it beside the main window, on the screen; its three circles
# stand where the drawing's convention puts them, in their colours; a new
# coordinate in a spin edit moves them and changes the description a
# screen reader hears; the SVG saved from its menu holds the circles at the
# same places; its keys and its button bring its planes together, from the
# point in space as the main view sees it to the flat drawing and back, a
# screen reader hearing the stops, the slider and the textbook's names,
# and at 45° the SVG holds the circles where the screen has them; the main
# window's view is the same pixels with the épure open and closed; and
# every way of closing ends the program with 0.
if [ -z "${KORVEX_TEST_SESSION_BUS:-}" ]; then
  KORVEX_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
HERE=$(dirname "$0")
. "$HERE/lib.sh"

EPURE='Эпюр точки A'
start_private_x 1920x1080 || fail "Xvfb did not start"
start_openbox
start_accessibility_bus

# geometry WINDOW: prints "X Y W H" of the window's client area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# shot NAME: the whole screen, once the pointer is out of every window,
# any hint it raised is gone and the screen stands still.
shot() {
  xdotool mousemove 1910 1070
  wait_no_popup
  settled_shot root "$WORK/$1.png" 0.3
}

# view_pixels SHOT OUT: the main window's view (480x519 at its client
# area's corner) cut out of a shot.
view_pixels() {
  convert "$WORK/$1.png" -crop "480x519+$MX+$MY" +repage "$WORK/$2.png"
}

# circles SHOT: sets A1X A1Y A2X A2Y A3X A3Y, the centres of the épure's
# circles within its client area.
circles() {
  local out
  out=$(python3 "$HERE/epure_circles.py" "$WORK/$1.png" "$EX" "$EY" "$EW" "$EH") ||
    fail "the circles in $1.png: $out"
  read -r _ A1X A1Y <<<"$(sed -n 1p <<<"$out")"
  read -r _ A2X A2Y <<<"$(sed -n 2p <<<"$out")"
  read -r _ A3X A3Y <<<"$(sed -n 3p <<<"$out")"
  # Within the client area (awk: a Python started for each took 0.3 s).
  read -r A1X A1Y A2X A2Y A3X A3Y < <(awk -v ex="$EX" -v ey="$EY" 'BEGIN {
    printf "%.2f %.2f %.2f %.2f %.2f %.2f\n", ARGV[1] - ex, ARGV[2] - ey, ARGV[3] - ex,
      ARGV[4] - ey, ARGV[5] - ex, ARGV[6] - ey }' "$A1X" "$A1Y" "$A2X" "$A2Y" "$A3X" "$A3Y")
}

# check_places X Y Z: the circles stand where the drawing puts the point
# (x, y, z): O in the middle of the client area, A2 at (-x, z), A1 at
# (-x, -y), A3 at (y, z), right and up positive, one scale for all.
check_places() {
  python3 - "$@" "$EW" "$EH" "$A1X" "$A1Y" "$A2X" "$A2Y" "$A3X" "$A3Y" <<'PY' || fail "the circles' places"
import sys
x, y, z, w, h, a1x, a1y, a2x, a2y, a3x, a3y = map(float, sys.argv[1:])
tol = 1.0
assert abs(a1x - a2x) <= tol, f"A1 and A2 not on one vertical: {a1x} {a2x}"
assert abs(a2y - a3y) <= tol, f"A2 and A3 not on one horizontal: {a2y} {a3y}"
# O in the middle across; down, in the middle of the drawing, above the
# slider's row: where A2 is z above it.
ox = w / 2
s = (a3x - ox) / y  # pixels to the unit, from y
oy = a2y + s * z
assert h / 2 - 40 < oy < h / 2, f"O at {oy:.1f} of {h}"
for what, got, want in (("O-A2 across", ox - a2x, s * x), ("O-A1 down", a1y - oy, s * y),
                        ("O-A3 across", a3x - ox, s * y)):
    assert abs(got - want) <= 1.5, f"{what}: {got:.2f}, not {want:.2f} (scale {s:.3f})"
assert s > 1.0, f"scale {s}"
print(f"A1 ({a1x:.1f}, {a1y:.1f}) A2 ({a2x:.1f}, {a2y:.1f}) A3 ({a3x:.1f}, {a3y:.1f}): "
      f"x:y:z = {(ox - a2x) / s:.1f}:{(a1y - oy) / s:.1f}:{(oy - a2y) / s:.1f}")
PY
}

wait_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the window '$1' is still shown"
}

# ---- F3, the drawing, a change, the SVG, the view's pixels -------------
start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(wait_window "$CAPTION")
wait_placed "$win"
read -r MX MY MW MH < <(geometry "$win")
shot closed
view_pixels closed view-closed

xdotool windowactivate --sync "$win" key F3
ep=$(wait_window "$EPURE")
wait_placed "$ep"
read -r EX EY EW EH < <(geometry "$ep")
# Beside the main window, on the screen, on neither window.
python3 - "$MX" "$MY" "$MW" "$MH" "$EX" "$EY" "$EW" "$EH" <<'PY' || fail "where the épure opened"
import sys
mx, my, mw, mh, ex, ey, ew, eh = map(int, sys.argv[1:])
assert 0 <= ex and ex + ew <= 1920 and 0 <= ey and ey + eh <= 1080, "not wholly on the screen"
assert ex >= mx + mw or ex + ew <= mx, f"over the main window: {ex},{ey} {ew}x{eh}"
print(f"main window at {mx},{my} {mw}x{mh}; épure at {ex},{ey} {ew}x{eh}")
PY
# F3 again: the same window, no second one once the screen stands still.
xdotool windowactivate --sync "$win" key F3
shot open
[ "$(xdotool search --onlyvisible --name "^$EPURE\$" | wc -l)" = 1 ] || fail "F3 made a second window"
view_pixels open view-open
expect_same_image "$WORK/view-closed.png" "$WORK/view-open.png" "the épure opened: the view"
circles open
check_places 20 40 60
cp "$WORK/open.png" "$WORK/first.png"
FIRST=("$A1X" "$A1Y" "$A2X" "$A2Y" "$A3X" "$A3Y")

# Y to 80 in its spin edit (in the panel "Координаты точки", under the
# view's right edge), typed; the screen reader hears the new description.
xdotool windowactivate --sync "$win"
xdotool mousemove $((MX + 480 + 1 + 128 + 20)) $((MY + 344 + 40 + 17)) click 1
sleep 0.3
EPURE_EXPECT="A₁ (20; 80), A₂ (20; 60), A₃ (80; 60)" \
  /usr/bin/python3 "$HERE/epure_atspi.py" "$PROGRAM_PID" ctrl+a 8 0 || fail "the épure over AT-SPI"
shot moved
circles moved
check_places 20 80 60
python3 - "${FIRST[@]}" "$A1X" "$A1Y" "$A2X" "$A2Y" "$A3X" "$A3Y" <<'PY' || fail "what moved"
import sys
b1x, b1y, b2x, b2y, b3x, b3y, a1x, a1y, a2x, a2y, a3x, a3y = map(float, sys.argv[1:])
assert a1y > b1y + 10 and a3x > b3x + 10, "A1 did not go down, or A3 right"
assert abs(a2x - b2x) < 0.5 and abs(a2y - b2y) < 0.5, "A2 moved"
# y from 40 to 80: A1 and A3 twice as far from the axes.
PY
echo "Y 40 -> 80: A1 down, A3 right, A2 in place"

# The SVG, saved from the épure's menu: its second item, then the save
# dialog with a name that asks for SVG.
save_svg() {
  xdotool mousemove $((EX + 20)) $((EY + 20)) click 3
  wait_popup "menu"
  xdotool key Down Down Return
  dialog=$(wait_window "Сохранить изображение")
  xdotool windowactivate --sync "$dialog" key ctrl+a
  xdotool type --delay 20 "$WORK/$1"
  xdotool key Return
  for _ in $(seq 50); do [ -s "$WORK/$1" ] && break; sleep 0.1; done
  [ -s "$WORK/$1" ] || fail "no SVG saved (program log: $(cat "$WORK/program.log"))"
}

# svg_circles FILE NAME X Y ...: the SVG's circles, told apart by their
# fill, at the places given (the screen's, in the client area).
svg_circles() {
  python3 - "$WORK/$1" "${@:2}" <<'PY' || fail "the SVG's circles"
import re, sys
svg = open(sys.argv[1], encoding="utf-8").read()
args = sys.argv[2:]
screen = {args[i]: (float(args[i + 1]), float(args[i + 2])) for i in range(0, len(args), 3)}
colours = {"#00001f": "A1", "#00000a": "A2", "#000005": "A3", "#ff0000": "A"}
found = {}
circle = r'<circle [^>]*?cx="([-0-9.e]+)" cy="([-0-9.e]+)" r="([-0-9.e]+)" fill="(#[0-9a-fA-F]{6})"'
for cx, cy, r, fill in re.findall(circle, svg):
    name = colours.get(fill.lower())
    if name is None:
        continue  # the axis points' marks
    assert name not in found, f"two circles filled {fill}"
    found[name] = (float(cx), float(cy))
assert sorted(found) == sorted(screen), f"circles: {found}"
for name, (x, y) in found.items():
    sx, sy = screen[name]
    assert abs(x - sx) <= 1.0 and abs(y - sy) <= 1.0, f"{name}: ({x}, {y}) in the SVG, ({sx}, {sy}) on screen"
print("SVG circles:", {k: (round(v[0], 1), round(v[1], 1)) for k, v in sorted(found.items())})
PY
}

save_svg epure.svg
svg_circles epure.svg A1 "$A1X" "$A1Y" A2 "$A2X" "$A2Y" A3 "$A3X" "$A3Y"

# ---- The planes brought together ------------------------------------------
# The keys on the épure window: Home takes it to the point in space, as
# the main view sees it at 30°/20°; the screen reader first finds the
# slider and, flat, the textbook's names, then hears the new description.
FLAT80="A₁ (20; 80), A₂ (20; 60), A₃ (80; 60)"
xdotool windowactivate --sync "$ep"
EPURE_START="$FLAT80" EPURE_EXPECT="Совмещение 0°. $FLAT80" \
  /usr/bin/python3 "$HERE/epure_atspi.py" "$PROGRAM_PID" Home || fail "Home over AT-SPI"
shot spatial
spatial=$(python3 "$HERE/epure_circles.py" "$WORK/spatial.png" "$EX" "$EY" "$EW" "$EH" --with-a) ||
  fail "the circles at 0°: $spatial"
python3 "$HERE/epure_spatial.py" 30 20 20 80 60 <<<"$spatial" || fail "the circles at 0°"
# Space plays it to the flat drawing; the reader hears where it stops, and
# nothing on the way.
EPURE_START="Совмещение 0°. $FLAT80" EPURE_EXPECT="$FLAT80" EPURE_ONLY=1 \
  /usr/bin/python3 "$HERE/epure_atspi.py" "$PROGRAM_PID" space || fail "Space over AT-SPI"
shot played
circles played
check_places 20 80 60
# The button (at the row's right end) plays it back to the point in space.
xdotool mousemove $((EX + EW - 40)) $((EY + EH - 18)) click 1
back=
for _ in $(seq 100); do
  shot back
  back=$(python3 "$HERE/epure_circles.py" "$WORK/back.png" "$EX" "$EY" "$EW" "$EH" --with-a) &&
    [ "$back" = "$spatial" ] && break
  back=
  sleep 0.1
done
[ -n "$back" ] || fail "the button did not bring back the drawing at 0°"
echo "the button took the drawing back to the point in space"
# Halfway, End then nine steps back: the SVG holds the circles, A's too,
# where the screen has them.
xdotool windowactivate --sync "$ep" key End
for _ in $(seq 9); do xdotool key Left; done
shot halfway
half=$(python3 "$HERE/epure_circles.py" "$WORK/halfway.png" "$EX" "$EY" "$EW" "$EH" --with-a) ||
  fail "the circles at 45°: $half"
# shellcheck disable=SC2046 # name, x and y, in the client area
save_svg epure45.svg
svg_circles epure45.svg $(awk -v ex="$EX" -v ey="$EY" '{print $1, $2 - ex, $3 - ey}' <<<"$half")
xdotool windowactivate --sync "$ep" key End

# Closed: the main window stays, its view unchanged.
shot before-close
view_pixels before-close view-before-close
"$X11_CLOSE" "$ep"
wait_gone "$EPURE"
kill -0 "$PROGRAM_PID" || fail "closing the épure ended the program"
shot after-close
view_pixels after-close view-after-close
expect_same_image "$WORK/view-before-close.png" "$WORK/view-after-close.png" \
  "the épure closed: the view"
echo "the view is the same pixels with the épure open and closed"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "closing the épure, then the main window: exit code $EXIT_CODE"
echo "the épure closed, then the main window: exit code 0"

# ---- The view's menu; the main window closed with the épure open -------
start_program
win=$(wait_window "$CAPTION")
wait_placed "$win"
read -r MX MY MW MH < <(geometry "$win")
xdotool mousemove $((MX + 100)) $((MY + 450)) click 3
wait_popup "menu"
# Copy, save, then the épure (the separator is passed over).
xdotool key Down Down Down Return
ep=$(wait_window "$EPURE")
echo "the view's menu opened the épure"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "the main window closed with the épure open: exit code $EXIT_CODE"
echo "the main window closed with the épure open: exit code 0"

# ---- SIGTERM with the épure open ----------------------------------------
start_program
win=$(wait_window "$CAPTION")
wait_placed "$win"
xdotool windowactivate --sync "$win" key F3
wait_window "$EPURE" >/dev/null
kill -TERM "$PROGRAM_PID"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM with the épure open: exit code $EXIT_CODE"
echo "SIGTERM with the épure open: exit code 0"
