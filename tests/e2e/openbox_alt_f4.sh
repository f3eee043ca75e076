#!/usr/bin/env bash
# Under a window manager: the window is centred, and Alt+F4 closes it with
# exit code 0.
. "$(dirname "$0")/lib.sh"
start_x
start_openbox
start_program
win=$(wait_window "$CAPTION")
wait_placed "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
# The client area is 804x519, centred on the 1280x1024 screen give or take
# the frame the window manager adds.
[ "$WIDTH" = 804 ] && [ "$HEIGHT" = 519 ] || fail "client size ${WIDTH}x${HEIGHT}"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
[ $((cx > 620 && cx < 660)) = 1 ] && [ $((cy > 490 && cy < 535)) = 1 ] || fail "not centred: $X,$Y"
xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "Alt+F4 under openbox; exit code 0"
