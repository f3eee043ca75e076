#!/usr/bin/env bash
# An X server without GLX on a machine whose OpenGL driver cannot be
# loaded (so EGL fails too): no OpenGL context can be made.  The program
# says so, shows its window all the same, and ends with exit code 0.
. "$(dirname "$0")/lib.sh"
start_x -extension GLX
start_program LIBGL_DRIVERS_PATH=$WORK/no-drivers
box=$(wait_window "$TITLE")
sleep 0.3
import -window "$box" "$WORK/box.png"
# The box goes away on the key press; the release then finds no window.
xdotool key --window "$box" Return 2>/dev/null || true
win=$(wait_window "$CAPTION")
# The controls still work: Tab to the OK button and press Space; the window
# keeps running.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --window "$win" Tab Tab Tab Tab space
sleep 0.3
kill -0 "$PROGRAM_PID" || fail "the program ended"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "no OpenGL: message shown, window shown, exit code 0"
