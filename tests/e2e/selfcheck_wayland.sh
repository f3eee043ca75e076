#!/usr/bin/env bash
# The self-check window on Wayland (weston with a seat fed by a private X
# server's XTest): F4 opens it; variant 7 is worked through from the
# keyboard while a screen reader listens (selfcheck_atspi.py); the result
# line is on the seat's clipboard, which wl-paste reads back; the main
# window's view is the same pixels before the window opened and after
# Escape has closed it (weston may place it over the view).
if [ -z "${KORVEX_TEST_SESSION_BUS:-}" ]; then
  KORVEX_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
HERE=$(dirname "$0")
. "$HERE/lib.sh"

# view SHOT: weston's screen, and in it the view's box ("W H X Y").
view() {
  seat xdotool mousemove 5 1015
  sleep 0.6
  weston_shot "$WORK/$1.png" && VIEW=$(view_box "$WORK/$1.png")
}

start_weston seat || fail "weston did not start"
start_accessibility_bus
env -u DISPLAY QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KORVEX" \
  >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
VIEW=
for _ in $(seq 100); do
  view before && [ "${VIEW% * *}" = "480 519" ] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK/program.log")"
  sleep 0.2
done
read -r w h VX VY <<<"$VIEW"
[ "$w $h" = "480 519" ] || fail "no view of 480x519 on the screen"
convert "$WORK/before.png" -alpha off -crop "480x519+$VX+$VY" +repage "$WORK/before-view.png"
echo "the main window's view at $VX,$VY"

seat xdotool key F4
seat /usr/bin/python3 "$HERE/selfcheck_atspi.py" "$PROGRAM_PID" || fail "the series over AT-SPI"

seat xdotool key Escape
for _ in $(seq 50); do
  view after
  convert "$WORK/after.png" -alpha off -crop "480x519+$VX+$VY" +repage "$WORK/after-view.png"
  same_image "$WORK/before-view.png" "$WORK/after-view.png" && break
  sleep 0.2
done
expect_same_image "$WORK/before-view.png" "$WORK/after-view.png" "the self-check closed, the view"
kill -0 "$PROGRAM_PID" || fail "Escape in the self-check ended the program"
echo "the view is the same pixels before the self-check and after it closed"

# Read after the window has closed: wl-paste takes the keyboard focus for
# a moment.
expect_text "the seat's clipboard" \
  'Вариант 7: 5 из 10, 20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]' wl-paste --no-newline

kill -TERM "$PROGRAM_PID"
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM: exit code $EXIT_CODE"
echo "SIGTERM: exit code 0"
