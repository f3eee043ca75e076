#!/usr/bin/env bash
# A platform the user asked for (QT_QPA_PLATFORM, "-platform NAME", or a
# list such as "wayland;xcb") whose display does not answer, or that no
# plugin of the toolkit has: the next entry of the list whose display
# answers is used, without a word from the toolkit; when none answers, one
# line on the standard error naming what is missing (and, for a name no
# plugin has, the names there are), and exit code 0.  Never an abort.
. "$(dirname "$0")/lib.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET
start_x

# Nothing answers: one line, at once, exit code 0, even with a working X
# display beside.
#   environment | arguments | what the line must match
while IFS='|' read -r assignments args expected; do
  # shellcheck disable=SC2086
  expect_one_line "${assignments:-nothing set} $args" "$expected" env $assignments "$KORVEX" $args
done <<EOF2
QT_QPA_PLATFORM=wayland||^Cannot open the Wayland display "wayland-0" \(WAYLAND_DISPLAY is not set\)$
|-platform wayland|^Cannot open the Wayland display "wayland-0" \(WAYLAND_DISPLAY is not set\)$
QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=gone|-platform wayland-egl|^Cannot open the Wayland display "gone"$
DISPLAY=:9999 QT_QPA_PLATFORM=wayland;xcb||^Cannot open the Wayland display "wayland-0" .* or the X display ":9999"$
QT_QPA_PLATFORM=bogus||^Cannot open the platform "bogus" \(no plugin has that name; there are [a-z, -]*offscreen[a-z, -]*xcb\)$
|-platform bogus|^Cannot open the platform "bogus" \(no plugin has that name; there are [a-z, -]*xcb\)$
QT_QPA_PLATFORM=xcb|-platform Bogus:option|^Cannot open the platform "Bogus" \(.*xcb\)$
QT_QPA_PLATFORM=bogus;wayland||^Cannot open the platform "bogus" \(.*\) or the Wayland display "wayland-0" .*$
EOF2

# A list whose first entry does not answer: the window comes up on X11.
while IFS='|' read -r assignments args; do
  # shellcheck disable=SC2086
  env $assignments "$KORVEX" $args >"$WORK/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
  win=$(wait_window "$CAPTION")
  "$X11_CLOSE" "$win"
  wait_exit
  case="${assignments:-nothing set} $args"
  [ "$EXIT_CODE" = 0 ] || fail "$case: exit code $EXIT_CODE"
  [ ! -s "$WORK/program.log" ] || fail "$case: the program said: $(cat "$WORK/program.log")"
  echo "$case: shown on X11, closed with exit code 0, not a word"
done <<EOF2
QT_QPA_PLATFORM=wayland;xcb|
QT_QPA_PLATFORM=wayland|-platform wayland;xcb
QT_QPA_PLATFORM=bogus;xcb|
EOF2
