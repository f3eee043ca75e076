#!/usr/bin/env bash
# The self-check window end to end, on a private X server with a window
# manager: F4 opens it beside the main window; variant 7 is worked through
# from the keyboard while a screen reader listens (selfcheck_atspi.py: the
# tasks, one answer right and one wrong and a bad text, the feedback and
# the score heard as they change); the result line is on the clipboard;
# the main window's view is the same pixels before, during and after; the
# view's menu opens the window too.
if [ -z "${KORVEX_TEST_SESSION_BUS:-}" ]; then
  KORVEX_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
HERE=$(dirname "$0")
. "$HERE/lib.sh"

SELF='Проверь себя'
RESULT='Вариант 7: 5 из 10, 20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]'
start_private_x 1920x1080 || fail "Xvfb did not start"
start_openbox
start_accessibility_bus

# view SHOT: the main window's view (480x519 at its client area's corner),
# once the screen stands still, into SHOT-view.png.
view() {
  xdotool mousemove 1910 1070
  wait_no_popup
  settled_shot root "$WORK/$1.png" 0.3
  convert "$WORK/$1.png" -crop "480x519+$MX+$MY" +repage "$WORK/$1-view.png"
}

start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(wait_window "$CAPTION")
wait_placed "$win"
read -r MX MY MW MH < <(client_area "$win")
view before

xdotool windowactivate --sync "$win" key F4
sc=$(wait_window "$SELF")
wait_placed "$sc"
read -r SX SY SW SH < <(client_area "$sc")
python3 - "$MX" "$MY" "$MW" "$MH" "$SX" "$SY" "$SW" "$SH" <<'PY' || fail "where the window opened"
import sys
mx, my, mw, mh, sx, sy, sw, sh = map(int, sys.argv[1:])
assert sx >= mx + mw or sx + sw <= mx, f"over the main window: {sx},{sy} {sw}x{sh}"
print(f"main window at {mx},{my} {mw}x{mh}; self-check at {sx},{sy} {sw}x{sh}")
PY
view opened
expect_same_image "$WORK/before-view.png" "$WORK/opened-view.png" "the self-check opened: the view"

/usr/bin/python3 "$HERE/selfcheck_atspi.py" "$PROGRAM_PID" || fail "the series over AT-SPI"
expect_text "the clipboard" "$RESULT" xclip -selection clipboard -o
view during
expect_same_image "$WORK/before-view.png" "$WORK/during-view.png" "after the series: the view"

"$X11_CLOSE" "$sc"
for _ in $(seq 50); do
  [ -z "$(xdotool search --onlyvisible --name "^$SELF\$" 2>/dev/null)" ] && break
  sleep 0.1
done
kill -0 "$PROGRAM_PID" || fail "closing the self-check ended the program"
view after
expect_same_image "$WORK/before-view.png" "$WORK/after-view.png" "the self-check closed: the view"
echo "the view is the same pixels before, with and after the self-check"

# The view's menu: copy, save, the épure, then the self-check (the
# separator passed over).
xdotool mousemove $((MX + 100)) $((MY + 450)) click 3
wait_popup "menu"
xdotool key Down Down Down Down Return
wait_window "$SELF" >/dev/null
echo "the view's menu opened the self-check"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "the main window closed with the self-check open: exit code $EXIT_CODE"
echo "the main window closed with the self-check open: exit code 0"
