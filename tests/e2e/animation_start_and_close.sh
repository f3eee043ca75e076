#!/usr/bin/env bash
# Without a window manager: the animated program plays its effect before
# its window comes up, shows the same window as the plain program, plays
# the effect backward when closed, ends with exit code 0, and leaves the
# screen as it found it.
. "$(dirname "$0")/lib.sh"
KORVEX_PLAIN=${KORVEX_PLAIN:?path of the program without the animation}
start_x
root_shot "$WORK/before.png"

# The plain program's window, to compare with.
KORVEX=$KORVEX_PLAIN start_program
win=$(wait_window "$CAPTION")
settled_shot "$win" "$WORK/plain.png"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "the plain program: exit code $EXIT_CODE"
root_shot "$WORK/after-plain.png"
same_image "$WORK/before.png" "$WORK/after-plain.png" || fail "the plain program left the screen changed"

start_program "$LOG_PLAYINGS"
win=$(wait_window "$CAPTION")
# Up only once the show's playing has ended.
[ "$(playings)" = 1 ] || fail "the window came up with $(playings) playings"
wait_playing 1 forward
settled_shot "$win" "$WORK/animated.png"
same_image "$WORK/plain.png" "$WORK/animated.png" || fail "not the plain program's window"

"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
wait_playing 2 backward
root_shot "$WORK/after.png"
same_image "$WORK/before.png" "$WORK/after.png" || fail "the screen is not as it was"
clean_log || fail "errors: $(cat "$WORK/program.log")"
echo "played forward on start, backward on close; the plain program's window; exit code 0; screen clean"
