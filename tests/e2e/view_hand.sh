#!/usr/bin/env bash
# The view in the hand, as a user has it: a real pointer (XTest, through
# xdotool) drags the view and right-clicks it; the angles, the focus and the
# view's description are read over AT-SPI as a screen reader reads them;
# the view's pixels, the clipboard's image and the saved file are compared
# with the frame drawn off screen (view_hand.py).
if [ -z "${KORVEX_TEST_SESSION_BUS:-}" ]; then
  KORVEX_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
SCENE_FRAME=${SCENE_FRAME:?path of scene_frame}

start_x
start_openbox
start_accessibility_bus

# A folder the program may not write into.  Mode bits do not stop root, so
# as root the program runs in a mount namespace of its own where the folder
# is mounted read-only.
LOCKED=$WORK/locked
mkdir -p "$LOCKED"
chmod 555 "$LOCKED"
if [ "$(id -u)" = 0 ]; then
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 unshare --mount --propagation private sh -c \
    'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" && exec "$2"' sh "$LOCKED" "$KORVEX" \
    >"$WORK/program.log" 2>&1 </dev/null &
else
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
fi
PROGRAM_PID=$!
win=$(wait_window "$CAPTION")
/usr/bin/python3 "$(dirname "$0")/view_hand.py" "$PROGRAM_PID" "$win" "$SCENE_FRAME" "$WORK" "$LOCKED" ||
  fail "the view in the hand"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
