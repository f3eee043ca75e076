#!/usr/bin/env bash
# Where the window goes when the user has asked for no platform
# (QT_QPA_PLATFORM unset): onto the Wayland display where it answers, else
# onto the X display.  Where neither answers the program says in one line
# which display is missing and ends with exit code 0.
. "$(dirname "$0")/lib.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET
RUNTIME=$XDG_RUNTIME_DIR

# Two Wayland displays that do not answer: one never made ("gone"), and one
# whose compositor died and left its socket behind (given by its path).
start_weston headless
stale=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
{ kill -9 "$KORVEX_WESTON_PID" && wait "$KORVEX_WESTON_PID"; } 2>/dev/null || true
KORVEX_WESTON_PID=
export XDG_RUNTIME_DIR=$RUNTIME
unset WAYLAND_DISPLAY
[ -S "$stale" ] || fail "the dead compositor left no socket"
DEAD_X=:9999
[ -e /tmp/.X11-unix/X9999 ] && fail "display $DEAD_X is in use"

start_x

# A dead Wayland display and a working X display: the window comes up on
# X11, without a word about Wayland, and closes with exit code 0.
for wayland in gone "$stale"; do
  start_program WAYLAND_DISPLAY=$wayland
  win=$(wait_window "$CAPTION")
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "WAYLAND_DISPLAY=$wayland: exit code $EXIT_CODE"
  grep -qi 'wl_display\|plugin "wayland"' "$WORK/program.log" &&
    fail "WAYLAND_DISPLAY=$wayland: the dead display was tried: $(cat "$WORK/program.log")"
  echo "WAYLAND_DISPLAY=$wayland with a working X display: shown on X11, exit code 0"
done

# No display answers: one line on the standard error naming what is
# missing, at once, exit code 0.
#   environment | what the line must match
while IFS='|' read -r assignments expected; do
  # shellcheck disable=SC2086
  expect_one_line "${assignments:-nothing set}" "$expected" \
    env -u DISPLAY -u WAYLAND_DISPLAY $assignments "$KORVEX"
done <<EOF
|neither DISPLAY nor WAYLAND_DISPLAY is set
WAYLAND_DISPLAY=gone|Wayland display "gone".*DISPLAY is not set
WAYLAND_DISPLAY=$stale DISPLAY=$DEAD_X|Wayland display "$stale".*X display "$DEAD_X"
WAYLAND_DISPLAY=gone DISPLAY=$DEAD_X|Wayland display "gone".*X display "$DEAD_X"
DISPLAY=$DEAD_X|^Cannot open the X display "$DEAD_X"$
EOF

# A Wayland display that answers is taken before the X display, which
# answers too.
stop_weston
start_weston headless
start_program WAYLAND_DEBUG=client QT_LOGGING_RULES=qt.qpa.plugin=true
for _ in $(seq 200); do
  grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$CAPTION\")" "$WORK/program.log" && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK/program.log")"
  sleep 0.1
done
grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$CAPTION\")" "$WORK/program.log" ||
  fail "no Wayland window named '$CAPTION' within 20s"
grep -aq 'Successfully loaded Qt platform plugin "wayland"' "$WORK/program.log" ||
  fail "not on the Wayland platform"
[ -z "$(xdotool search --name "^$CAPTION\$" 2>/dev/null)" ] || fail "a window on the X display too"
kill -s TERM "$PROGRAM_PID"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "on Wayland: exit code $EXIT_CODE: $(grep -av "^\[" "$WORK/program.log")"
echo "a working Wayland display and a working X display: shown on Wayland, exit code 0"
