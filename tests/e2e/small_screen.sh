#!/usr/bin/env bash
# Under a window manager, on screens too small for the window: the window
# keeps its title bar and its top-left corner on the screen, so that it can
# be moved by its title bar, and is centred along the side where it fits.
# A 640x480 screen (fits neither way) and a 1366x768 screen at scale 1.5
# (fits across, not down).
. "$(dirname "$0")/lib.sh"

#   screen | environment | client size | centred across (1) or not (0)
while IFS='|' read -r screen assignments size across; do
  start_private_x "$screen" || fail "Xvfb did not start"
  start_openbox
  # shellcheck disable=SC2086
  start_program $assignments
  win=$(wait_window "$CAPTION")
  wait_placed "$win"
  # The client area's place and size on the screen.
  X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "${WIDTH}x${HEIGHT}" = "$size" ] || fail "$screen: client size ${WIDTH}x${HEIGHT}, not $size"
  # The frame's left, right, top (title bar) and bottom widths.
  read -r left right top _ < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ "${top:-0}" -gt 10 ] || fail "$screen: no title bar: $(xprop -id "$win" _NET_FRAME_EXTENTS)"
  fx=$((X - left)) fy=$((Y - top))
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] || fail "$screen: the frame's top-left corner is at $fx,$fy"
  sw=${screen%x*}
  if [ "$across" = 1 ]; then
    outer=$((left + WIDTH + right))
    [ $(((2 * fx + outer - sw) ** 2 <= 64)) = 1 ] || fail "$screen: not centred across: frame at $fx, ${outer} wide"
  fi
  echo "$screen $assignments: the frame's top-left corner at $fx,$fy, title bar of $top on the screen"
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "$screen: exit code $EXIT_CODE"
  stop_process "$WM_PID"
  WM_PID=
  stop_private_x
done <<EOF2
640x480||804x519|0
1366x768|QT_SCALE_FACTOR=1.5|1206x778|1
EOF2
