#!/usr/bin/env bash
# Under openbox: the effect plays forward on start and on each restore,
# backward on each minimise and on close; after each step the window and
# the screen look as they do with the plain program taken through the same
# steps; the program ends with exit code 0, and the screen is as it was
# before start.
. "$(dirname "$0")/lib.sh"
KORVEX_PLAIN=${KORVEX_PLAIN:?path of the program without the animation}
start_x
start_openbox
root_shot "$WORK/before.png"

# session NAME: starts the program, minimises and restores it (by
# activating it, then by mapping it), closes it; screenshots NAME-*.png.
# With `animated` the playings are checked on the way.
session() {
  local name=$1 win n=1 animated=false
  [ "$name" = animated ] && animated=true
  start_program "$LOG_PLAYINGS"
  win=$(wait_window "$CAPTION")
  if $animated; then
    [ "$(playings)" = 1 ] || fail "the window came up with $(playings) playings"
    wait_playing 1 forward
  fi
  settled_shot "$win" "$WORK/$name-shown.png"
  root_shot "$WORK/$name-root-shown.png"
  for restore in windowactivate windowmap; do
    xdotool windowminimize "$win"
    $animated && wait_playing $((n += 1)) backward
    wait_map_state "$win" IsUnMapped IsUnviewable
    screen_becomes "$WORK/before.png" "$WORK/$name-minimised.png" ||
      fail "$name, minimised: the screen is not as before start"

    xdotool "$restore" "$win"
    $animated && wait_playing $((n += 1)) forward
    wait_map_state "$win" IsViewable
    settled_shot "$win" "$WORK/$name-$restore.png"
    root_shot "$WORK/$name-root-$restore.png"
  done
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
  $animated && wait_playing $((n += 1)) backward
  $animated || [ "$(playings)" = 0 ] || fail "the plain program played"
  screen_becomes "$WORK/before.png" "$WORK/$name-after.png" ||
    fail "$name: the screen is not as it was"
  clean_log || fail "$name: errors: $(cat "$WORK/program.log")"
}

KORVEX=$KORVEX_PLAIN session plain
session animated
for shot in shown root-shown windowactivate root-windowactivate windowmap root-windowmap; do
  same_image "$WORK/plain-$shot.png" "$WORK/animated-$shot.png" ||
    fail "$shot: not as with the plain program"
done
echo "played on start, minimise, restore (activate, map) and close; as the plain program; exit code 0; screen clean"
