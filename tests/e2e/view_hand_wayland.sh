#!/usr/bin/env bash
# The view in the hand on Wayland: a real pointer (XTest on the X server
# that feeds weston's seat) drags the view; its pixels then equal the frame
# drawn off screen at the angles the drag set; the view's menu copies the
# picture to the seat's clipboard, which wl-paste reads back.
HERE=$(dirname "$0")
. "$HERE/lib.sh"
SCENE_FRAME=${SCENE_FRAME:?path of scene_frame}
trap 'stop_weston; cleanup' EXIT
start_weston seat || fail "weston did not start"
seat xdotool mousemove 5 1000
env -u DISPLAY QT_QPA_PLATFORM=wayland "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
box=
for _ in $(seq 100); do
  if weston_shot "$WORK/start.png"; then
    box=$(view_box "$WORK/start.png")
    [ "${box% * *}" = "480 519" ] && break
  fi
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK/program.log")"
  sleep 0.2
done
read -r w h vx vy <<<"$box"
[ "$w $h" = "480 519" ] || fail "no view of 480x519 on the screen"

# A drag 100 pixels to the right: Y 20 -> 70.
x0=$((vx + 150)) y0=$((vy + 150))
seat xdotool mousemove $x0 $y0 mousedown 1
for i in $(seq 10 10 100); do
  seat xdotool mousemove $((x0 + i)) $y0
  sleep 0.02
done
seat xdotool mouseup 1
# The pointer out of the view, which weston draws into its screenshots.
seat xdotool mousemove 5 1000
sleep 0.5
seat "$SCENE_FRAME" 480 519 30 70 "$WORK/frame.ppm" || fail "no off-screen frame"
weston_shot "$WORK/dragged.png" || fail "no screenshot"
convert "$WORK/dragged.png" -alpha off -crop "480x519+$vx+$vy" +repage "$WORK/view.png"
expect_same_image "$WORK/view.png" "$WORK/frame.ppm" \
  "after the drag, the view (against the frame at 30/70)"
echo "a drag of 100 pixels: the view shows the frame at 30/70"

# Copied through the view's menu onto the seat's clipboard: a right click,
# then a click on the menu's first item, which opens at the pointer.
seat xdotool mousemove $((vx + 240)) $((vy + 260)) click 3
sleep 0.7
seat xdotool mousemove $((vx + 240 + 60)) $((vy + 260 + 12)) sleep 0.3 click 1
seat xdotool mousemove 5 1000
got=
for _ in $(seq 50); do
  if timeout 5 wl-paste --no-newline --type image/png >"$WORK/copied.png" 2>/dev/null &&
    [ -s "$WORK/copied.png" ]; then
    got=1
    break
  fi
  sleep 0.1
done
[ -n "$got" ] || fail "nothing of type image/png on the seat's clipboard"
expect_same_image "$WORK/copied.png" "$WORK/view.png" "the copied picture (against the view)"
echo "the copied picture is the view, pixel for pixel"

kill -TERM "$PROGRAM_PID"
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
