#!/usr/bin/env bash
# Every way out a user or the session has ends the program promptly with
# exit code 0: the session's SIGTERM, a hang-up, an interrupt, the client
# killed off the display, the display server going away.
. "$(dirname "$0")/lib.sh"

start_x
start_openbox
for sig in TERM HUP INT; do
  start_program
  wait_window "$CAPTION" >/dev/null
  kill -s "$sig" "$PROGRAM_PID"
  wait_exit 15
  [ "$EXIT_CODE" = 0 ] || fail "SIG$sig: exit code $EXIT_CODE"
  echo "SIG$sig: exit code 0"
done

# The window manager's way of getting rid of a client that does not answer.
start_program
win=$(wait_window "$CAPTION")
xdotool windowkill "$win"
wait_exit 15
[ "$EXIT_CODE" = 0 ] || fail "client killed: exit code $EXIT_CODE"
echo "client killed off the display: exit code 0"

# The display server goes away under the program.
start_program
wait_window "$CAPTION" >/dev/null
kill "$WM_PID" 2>/dev/null || true
WM_PID=
kill "$KORVEX_XVFB_PID"
wait_exit 15
[ "$EXIT_CODE" = 0 ] || fail "display gone: exit code $EXIT_CODE"
grep -q 'connection broke' "$WORK/program.log" || fail "no word of the broken display"
echo "display gone: exit code 0, no core"
