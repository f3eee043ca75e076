#!/usr/bin/env bash
# The command line: --help and --version (and -h, -v) answer on the standard
# output and end with exit code 0 without any display; the toolkit's own
# options reach the toolkit; any other argument is ignored.
. "$(dirname "$0")/lib.sh"
name=$(basename "$KORVEX")
#   arguments | the first line of the standard output
while IFS='|' read -r args first; do
  code=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$KORVEX" $args \
    >"$WORK/out.log" 2>"$WORK/err.log" </dev/null || code=$?
  [ "$code" = 0 ] || fail "$args: exit code $code: $(cat "$WORK/err.log")"
  [ "$(head -n1 "$WORK/out.log")" = "$first" ] || fail "$args: said: $(cat "$WORK/out.log")"
  [ ! -s "$WORK/err.log" ] || fail "$args: on the standard error: $(cat "$WORK/err.log")"
  echo "$args: $first"
done <<EOF2
--version|$name 2.0
-v|$name 2.0
--help|Usage: $name [OPTION...]
-h|Usage: $name [OPTION...]
--no-such-option --version|$name 2.0
EOF2

# "-platform offscreen" is the toolkit's: the window is made off screen,
# with no display at all, and the program runs until told to end.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$KORVEX" -platform offscreen --no-such-option \
  >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
sleep 2
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "-platform offscreen: the program ended: $(cat "$WORK/program.log")"
kill -TERM "$PROGRAM_PID"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "-platform offscreen: exit code $EXIT_CODE"
grep -q 'Cannot open' "$WORK/program.log" && fail "-platform offscreen: $(cat "$WORK/program.log")"
echo "-platform offscreen: runs with no display; SIGTERM: exit code 0"

# An unknown argument is ignored: the window comes up as ever.
start_x
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$KORVEX" --no-such-option extra-word \
  >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
win=$(wait_window "$CAPTION")
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "unknown arguments: exit code $EXIT_CODE"
echo "unknown arguments ignored; closed with exit code 0"
