#!/usr/bin/env bash
# A request to end the session while a box is up ends the program at once
# with exit code 0, as it does without one: here the box that says at
# start-up that no OpenGL context can be made (an X server without GLX, an
# OpenGL driver that cannot be loaded), before the main loop has begun.
. "$(dirname "$0")/lib.sh"
start_x -extension GLX
for sig in TERM HUP INT; do
  start_program LIBGL_DRIVERS_PATH=$WORK/no-drivers
  wait_window "$TITLE" >/dev/null
  kill -s "$sig" "$PROGRAM_PID"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "SIG$sig: exit code $EXIT_CODE: $(cat "$WORK/program.log")"
  echo "SIG$sig with the box up: exit code 0"
done
