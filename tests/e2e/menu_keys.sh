#!/usr/bin/env bash
# The view's menu from the keyboard alone, with real keys (xdotool), on X11
# under openbox and on weston with a seat: Shift+F10 opens it wherever the
# focus is; Escape closes it and the keys go on to the control that had the
# focus (typed into the angle box, they turn the view to the frame drawn
# off screen at that angle); Down and Return copy the exact frame to the
# clipboard; Up twice (past the self-check's, the last) and Return open
# the épure.
HERE=$(dirname "$0")
. "$HERE/lib.sh"
SCENE_FRAME=${SCENE_FRAME:?path of scene_frame}
EPURE_TITLE='Эпюр точки A'
trap 'stop_weston; cleanup' EXIT

# until_true SECONDS WHAT COMMAND...: runs the command every 0.1 s until it
# succeeds; fails the test, naming WHAT, when it has not within SECONDS.
until_true() {
  local seconds=$1 what=$2 i
  shift 2
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "$what within ${seconds}s"
}

# expect_frame PNG X Y WHAT: the view's pixels in PNG (a shot of the view
# alone) are the frame drawn off screen at angles X/Y with the grid.
expect_frame() {
  "$SCENE_FRAME" 480 519 "$2" "$3" "$WORK/frame.ppm" || fail "no off-screen frame"
  local differing
  differing=$(compare -metric AE "$1" "$WORK/frame.ppm" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "$4: the view differs from the frame at $2/$3 in $differing pixels"
}

# ---- X11 ------------------------------------------------------------------
start_x
start_openbox
start_program
win=$(wait_window "$CAPTION")

# The visible windows of the program: its popup menu adds one.
windows() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l; }
menu_open() { [ "$(windows)" -gt "$shown" ]; }
menu_closed() { [ "$(windows)" -eq "$shown" ]; }
# typed_frame SHOT CROP: whether the view, cropped from a fresh shot, is the
# frame at 45/20, the angle typed below.
typed_frame() {
  "$1" "$WORK/typed.png" &&
    convert "$WORK/typed.png" -alpha off -crop "$2" +repage "$WORK/typed.view.png" &&
    "$SCENE_FRAME" 480 519 45 20 "$WORK/want.ppm" &&
    [ "$(compare -metric AE "$WORK/typed.view.png" "$WORK/want.ppm" null: 2>&1)" = 0 ]
}
x11_shot() { import -window "$win" "$1" 2>/dev/null; }
shown=$(windows)

# The angle box about X takes the focus, its text selected.
xdotool mousemove --window "$win" 772 64 click 1
xdotool key ctrl+a
xdotool key shift+F10
until_true 10 "X11: no menu on Shift+F10" menu_open
xdotool key Escape
until_true 10 "X11: the menu stays after Escape" menu_closed
xdotool type --delay 50 45
until_true 10 "X11: the typed angle did not reach the view" typed_frame x11_shot 480x519+0+0
echo "X11: Shift+F10 opened the menu, Escape closed it, the angle box kept the keys"

# The first item, by keys: the frame on the clipboard.
xdotool key shift+F10
until_true 10 "X11: no menu on Shift+F10" menu_open
xdotool key Down Return
x11_pasted() {
  xclip -selection clipboard -t image/png -o >"$WORK/copied.png" 2>/dev/null &&
    [ -s "$WORK/copied.png" ]
}
until_true 10 "X11: nothing of type image/png on the clipboard" x11_pasted
expect_frame "$WORK/copied.png" 45 20 "X11: the copied picture"
echo "X11: Down and Return copied the frame, pixel for pixel"

# The item before the last, by keys: the épure.
xdotool key shift+F10
until_true 10 "X11: no menu on Shift+F10" menu_open
xdotool key Up Up Return
wait_window "$EPURE_TITLE" >/dev/null
echo "X11: Up, Up and Return opened the épure"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "X11: exit code $EXIT_CODE"
kill "$WM_PID" 2>/dev/null || true
WM_PID=
stop_private_x

# ---- Wayland, with weston's seat -------------------------------------------
# No on-screen keyboard: it would come up over the view for the text box.
printf '[input-method]\npath=\n' >"$WORK/weston.ini"
start_weston seat --config="$WORK/weston.ini" || fail "weston did not start"
# The frames drawn off screen, on the X server behind the seat.
export DISPLAY=$KORVEX_WESTON_X_DISPLAY
seat xdotool mousemove 5 1000
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$KORVEX" \
  >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
has_view() {
  weston_shot "$WORK/start.png" && box=$(view_box "$WORK/start.png") &&
    [ "${box% * *}" = "480 519" ]
}
box=
until_true 20 "Wayland: no view of 480x519 on the screen" has_view
read -r _ _ vx vy <<<"$box"
# Popups the compositor has put up (configured), and those taken down.
popups() { grep -ac 'xdg_popup@[0-9]*\.configure(' "$WORK/program.log" || true; }
popups_gone() { grep -ac 'xdg_popup@[0-9]*\.destroy()' "$WORK/program.log" || true; }
wl_menu_open() { [ "$(popups)" -gt "$opened" ]; }
wl_menu_closed() { [ "$(popups_gone)" -ge "$(popups)" ]; }

# A right click on the view first: the compositor then gives the keyboard
# to the view's own surface, which the keys must get past.
# The pointer over the view, once the program has heard it enter: from
# outside weston's window (1280x1024 on a screen of 1400x1100), so that the
# compositor sees it come in.
hovering() {
  seat xdotool mousemove 1390 1090 sleep 0.1 mousemove $((vx + 240)) $((vy + 260)) sleep 0.2
  grep -aq 'wl_pointer@[0-9]*\.enter(' "$WORK/program.log"
}
until_true 10 "Wayland: the pointer never entered the view" hovering
opened=$(popups)
seat xdotool click 3
until_true 10 "Wayland: no menu on a right click" wl_menu_open
seat xdotool key Escape
until_true 10 "Wayland: the menu stays after Escape" wl_menu_closed
echo "Wayland: Escape closed the menu a right click opened"

seat xdotool mousemove $((vx + 772)) $((vy + 64)) sleep 0.3 click 1 sleep 0.3 mousemove 5 1000
seat xdotool key ctrl+a
opened=$(popups)
seat xdotool key shift+F10
until_true 10 "Wayland: no menu on Shift+F10" wl_menu_open
seat xdotool key Escape
until_true 10 "Wayland: the menu stays after Escape" wl_menu_closed
seat xdotool type --delay 50 45
until_true 10 "Wayland: the typed angle did not reach the view" \
  typed_frame weston_shot "480x519+$vx+$vy"
echo "Wayland: Shift+F10 opened the menu, Escape closed it, the angle box kept the keys"

opened=$(popups)
seat xdotool key shift+F10
until_true 10 "Wayland: no menu on Shift+F10" wl_menu_open
seat xdotool key --delay 100 Down Return
pasted() {
  timeout 5 wl-paste --no-newline --type image/png >"$WORK/wl-copied.png" 2>/dev/null &&
    [ -s "$WORK/wl-copied.png" ]
}
until_true 10 "Wayland: nothing of type image/png on the seat's clipboard" pasted
expect_frame "$WORK/wl-copied.png" 45 20 "Wayland: the copied picture"
echo "Wayland: Down and Return copied the frame, pixel for pixel"

# wl-paste took the keyboard to read the clipboard: a click gives it back.
seat xdotool mousemove $((vx + 772)) $((vy + 64)) sleep 0.3 click 1 sleep 0.3 mousemove 5 1000
opened=$(popups)
seat xdotool key shift+F10
until_true 10 "Wayland: no menu on Shift+F10" wl_menu_open
seat xdotool key --delay 100 Up Up Return
epure_titled() { grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$EPURE_TITLE\")" "$WORK/program.log"; }
until_true 10 "Wayland: no épure window" epure_titled
echo "Wayland: Up, Up and Return opened the épure"
kill -TERM "$PROGRAM_PID"
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Wayland: exit code $EXIT_CODE"
