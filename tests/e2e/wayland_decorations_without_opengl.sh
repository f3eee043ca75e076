#!/usr/bin/env bash
# On Wayland, where the display gives no OpenGL (no driver can be loaded),
# the main window still has a title bar after the box that says so: the
# toolkit draws none there and weston offers none, so the program draws its
# own.  Driven as a user would, with weston's pointer (through its own X
# server), read off weston's screenshots and what the program tells the
# compositor: the bar moves the window; the épure's window has one too,
# whose close button closes it alone; a corner resizes the window; the
# maximise button maximises and restores it; the close button ends the
# program with exit code 0.
HERE=$(dirname "$0")
. "$HERE/lib.sh"
trap 'stop_weston; cleanup' EXIT

# face_box PNG: prints "W H X Y", the box of the form's face colour: the
# client area of the main window (with no OpenGL the view shows the face
# too).
face_box() { colour_box "$1" 'rgb(239,239,239)'; }

# mask_main SHOT: SHOT.masked.png, the shot with the main window (bar
# included) painted over, so that the rest of the face colour is the
# épure's.
mask_main() {
  convert "$WORK/$1.png" -alpha off -fill black \
    -draw "rectangle $((FX - 4)),$((FY - 30)) $((FX + 807)),$((FY + 522))" "$WORK/$1.masked.png"
}

# find_window SHOT [W H]: sets FX FY, the corner on the screen of the
# client area, W x H (804x519 unless given).
find_window() {
  local want_w=${2:-804} want_h=${3:-519}
  for _ in $(seq 50); do
    seat_shot "$1"
    read -r w h FX FY < <(face_box "$WORK/$1.png")
    [ "${w:-0}" -ge $((want_w - 4)) ] && [ "${h:-0}" = "$want_h" ] && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
    sleep 0.2
  done
  fail "no client area of ${want_w}x$want_h on the screen"
}

# last_geometry: prints "W H", the size in the last window geometry the
# program gave the compositor.
last_geometry() {
  grep -ao 'set_window_geometry(0, 0, [0-9]*, [0-9]*)' "$WORK/program.log" | tail -n1 |
    sed -E 's/.*\(0, 0, ([0-9]+), ([0-9]+)\)/\1 \2/'
}

# expect_geometry W H: that size is W x H.
expect_geometry() {
  local geometry
  geometry=$(last_geometry)
  [ "$geometry" = "$1 $2" ] || fail "the window's geometry: ${geometry:-none}"
}

# titled NAME: whether a Wayland window of that title has been made.
titled() { grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$1\")" "$WORK/program.log"; }

# wait_titled NAME WHAT: waits up to 10 s for a window of that title; the
# failure names WHAT.
wait_titled() {
  for _ in $(seq 100); do
    titled "$1" && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "no $2 within 10 s"
}

# bar_at SHOT [WIDTH]: whether a bar of one colour lies right above the
# client area at (FX, FY), between the middle and the buttons (the caption
# is on the left).
bar_at() {
  local w=${2:-804} colours
  colours=$(convert "$WORK/$1.png" -alpha off \
    -crop "$((w / 2 - 100))x20+$((FX + w / 2))+$((FY - 25))" -unique-colors -format '%w' info:)
  [ "$colours" = 1 ] && [ "$FY" -ge 30 ]
}

EPURE='Эпюр точки A'

start_weston seat || fail "weston did not start"
seat_shot desktop
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client LIBGL_DRIVERS_PATH="$WORK/no-drivers" \
  "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
wait_titled "$TITLE" "box"

# The box that says so has a bar too, and moves by it.  Found as what
# differs from the empty desktop, below weston's panel (whose clock moves).
box_on_screen() {
  seat_shot "$1"
  read -r BW BH FX FY < <(convert "$WORK/desktop.png" "$WORK/$1.png" -alpha off \
    -compose difference -composite -crop 1280x940+0+40 +repage -colorspace gray \
    -threshold 10% -bordercolor black -border 1 -trim -format '%w %h %X %Y' info: 2>/dev/null)
  # The offsets are of the bordered image, 40 pixels down the screen.
  FX=$((${FX:-0} - 1)) FY=$((${FY:-0} - 1 + 40))
  [ "${BW:-0}" -ge 100 ] && [ "${BH:-0}" -ge 60 ]
}
for _ in $(seq 50); do box_on_screen box && break; done
box_on_screen box || fail "no box on the screen"
box_x=$FX box_y=$FY
dx=100 dy=60
[ "$FX" -le 600 ] || dx=-100
[ "$FY" -le 500 ] || dy=-60
# Its bar is the top 30 pixels of the box's frame: pressed there, left of
# the buttons.
drag $((FX + 20)) $((FY + 15)) "$dx" "$dy"
box_on_screen box-moved || fail "no box on the screen after the drag"
[ "$FX $FY" = "$((box_x + dx)) $((box_y + dy))" ] ||
  fail "the box, dragged by ($dx, $dy) by its bar from ($box_x, $box_y), is at ($FX, $FY)"
echo "the box has a title bar, and was dragged by it to ($FX, $FY)"
seat xdotool key Return
wait_titled "$CAPTION" "main window after the box"

find_window first
bar_at first || fail "no title bar above the client area at ($FX, $FY)"
# The window the compositor is given takes the bar and the edges in.
expect_geometry 812 553
echo "a title bar above the client area at ($FX, $FY); the window 812x553"

# Dragged by its bar, the window moves with the pointer: towards the
# middle of the screen, as weston places windows anywhere, so that there is
# room for the resize below.
before_x=$FX before_y=$FY
dx=120 dy=80
[ "$FX" -le 236 ] || dx=-120
[ "$FY" -le 250 ] || dy=-80
drag $((FX + 500)) $((FY - 15)) "$dx" "$dy"
find_window moved
[ "$FX" = $((before_x + dx)) ] && [ "$FY" = $((before_y + dy)) ] ||
  fail "dragged by ($dx, $dy) from ($before_x, $before_y), the window is at ($FX, $FY)"
bar_at moved || fail "no title bar after the move"
echo "dragged by its bar to ($FX, $FY)"

# The épure's window has the same bar; its close button closes it alone.
seat xdotool key F3
wait_titled "$EPURE" "épure window after F3"
sleep 1
seat_shot epure
mask_main epure
# epure_face H: whether H is the height of the épure's face, its drawing
# (460) with the slider's row below it or without.
epure_face() { [ "${1:-0}" -ge 460 ] && [ "${1:-0}" -le 493 ]; }
read -r ew eh ex ey < <(face_box "$WORK/epure.masked.png")
epure_face "$eh" || fail "no épure face 460 to 493 high outside the main window: ${ew}x$eh"
FX=$ex FY=$ey bar_at epure.masked "$ew" || fail "no title bar above the épure at ($ex, $ey)"
seat xdotool mousemove $((ex + ew - 15)) $((ey - 15)) sleep 0.3 click 1
sleep 1
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "closing the épure ended the program"
seat_shot epure-closed
mask_main epure-closed
read -r _ eh _ _ < <(face_box "$WORK/epure-closed.masked.png")
epure_face "$eh" && fail "the épure's window is still on the screen after its close button"
echo "the épure's window has its bar too, and its close button closed it"

# Dragged by its bottom right corner, the window grows with the pointer.
drag $((FX + 806)) $((FY + 521)) 40 30
expect_geometry 852 583
echo "resized by its corner to 852x583"

# The maximise button, left of the close button; then the restore button
# where the maximised window has it.
seat xdotool mousemove $((FX - 4 + 852 - 41)) $((FY - 15)) sleep 0.3 click 1
sleep 1
grep -aq 'xdg_toplevel@[0-9]*\.set_maximized()' "$WORK/program.log" || fail "not maximised"
read -r mw mh < <(last_geometry)
[ "${mw:-0}" -gt 852 ] && [ "${mh:-0}" -gt 583 ] || fail "maximised to ${mw}x$mh"
seat_shot maximised
read -r _ _ FX FY < <(face_box "$WORK/maximised.png")
seat xdotool mousemove $((FX - 4 + mw - 41)) $((FY - 15)) sleep 0.3 click 1
sleep 1
grep -aq 'xdg_toplevel@[0-9]*\.unset_maximized()' "$WORK/program.log" || fail "not restored"
expect_geometry 852 583
echo "maximised to ${mw}x$mh by its button, and restored by it"
find_window restored 844 549

# The main window's close button, at the bar's right end.
seat xdotool mousemove $((FX - 4 + 852 - 15)) $((FY - 15)) sleep 0.3 click 1
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "the close button: exit code $EXIT_CODE"
echo "the close button ended the program with exit code 0"
