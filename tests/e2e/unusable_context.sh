#!/usr/bin/env bash
# A context that is made but cannot draw the view's frame (which needs the
# fixed-function pipeline of OpenGL 1.1) counts as one that could not be
# made: the program says so in its box, shows its window all the same, and
# ends with exit code 0 on the window's closing and on SIGTERM with the box
# up.  Two such contexts: indirect GLX, whose context reports no version
# the program can read, and a forward-compatible OpenGL 3.1 context.
. "$(dirname "$0")/lib.sh"

# check_case NAME ENV...: the box, then the window, then SIGTERM with the box up.
check_case() {
  local name=$1 box win
  shift
  start_program "$@"
  box=$(wait_window "$TITLE" 10)
  sleep 0.3
  # The box goes away on the key press; the release then finds no window,
  # and is made again without one, or the key stays down in the server.
  xdotool key --window "$box" Return 2>/dev/null || true
  xdotool keyup Return
  win=$(wait_window "$CAPTION")
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE: $(cat "$WORK/program.log")"
  echo "$name: box shown, then the window; closed with exit code 0"

  start_program "$@"
  wait_window "$TITLE" 10 >/dev/null
  kill -s TERM "$PROGRAM_PID"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$name: SIGTERM with the box up: exit code $EXIT_CODE"
  echo "$name: SIGTERM with the box up: exit code 0"
}

# Under the sanitizers (KORVEX_SANITIZED) the indirect case is left out:
# Mesa's indirect GLX client (libGLX_mesa) reads one byte past the
# server's version string in strtol while the context is made, which
# AddressSanitizer reports as an overflow in Mesa, before our code runs.
if [ -n "${KORVEX_SANITIZED:-}" ]; then
  echo "indirect GLX: not run under the sanitizers (the overflow is Mesa's own)"
else
  start_x +iglx
  check_case "indirect GLX" LIBGL_ALWAYS_INDIRECT=1
  stop_private_x
fi
start_x
check_case "forward-compatible OpenGL 3.1" MESA_GL_VERSION_OVERRIDE=3.1FC
