#!/usr/bin/env bash
# A request to end the session while a box is up ends the program at once
# with exit code 0, as it does without one: here the box that says at
# start-up that no OpenGL context can be made (an X server without GLX, an
# OpenGL driver that cannot be loaded), before the main loop has begun; on
# an X server, and on Wayland (weston with no seat, and with one), where
# the box is framed by the program's own title bar.
. "$(dirname "$0")/lib.sh"

# said: the program's own lines of its log (not the Wayland protocol's).
said() { grep -av '^\[' "$WORK/program.log" | tail -n 5; }

# box_up SESSION: waits for the box.  On X11 its window, by its title; on
# Wayland the title the program gives the compositor for it.
box_up() {
  if [ "$1" = x11 ]; then
    wait_window "$TITLE" >/dev/null
    return
  fi
  for _ in $(seq 100); do
    grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$TITLE\")" "$WORK/program.log" && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$1: the program ended early: $(said)"
    sleep 0.1
  done
  fail "$1: no box within 10 s"
}

for session in x11 headless seat; do
  if [ "$session" = x11 ]; then
    start_x -extension GLX
  else
    stop_private_x
    start_weston "$session" || fail "weston ($session) did not start"
  fi
  for sig in TERM HUP INT; do
    if [ "$session" = x11 ]; then
      start_program LIBGL_DRIVERS_PATH=$WORK/no-drivers
    else
      start_program -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        LIBGL_DRIVERS_PATH=$WORK/no-drivers
    fi
    box_up "$session"
    kill -s "$sig" "$PROGRAM_PID"
    wait_exit 5
    [ "$EXIT_CODE" = 0 ] || fail "$session, SIG$sig: exit code $EXIT_CODE: $(said)"
    echo "$session: SIG$sig with the box up: exit code 0"
  done
  [ "$session" = x11 ] || stop_weston
done
