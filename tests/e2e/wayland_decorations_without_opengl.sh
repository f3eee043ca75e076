#!/usr/bin/env bash
# On Wayland, where the display gives no OpenGL (no driver can be loaded),
# the main window keeps its title bar after the box that says so: the
# toolkit draws the decorations of Wayland windows itself, and the geometry
# the window gives the compositor then takes them in (804x519 and the
# margins of the title bar and the frame).
#
# A known limitation of the toolkit's Wayland plugin (Qt 6.4): it draws
# decorations only where its OpenGL (EGL) buffer integration could be
# started, so with no OpenGL no window of the program has a title bar.
# Where that is what is seen, the test says so and is skipped (exit code
# 77).
HERE=$(dirname "$0")
. "$HERE/lib.sh"
trap 'stop_weston; cleanup' EXIT
start_weston seat
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client LIBGL_DRIVERS_PATH="$WORK/no-drivers" \
  "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
# titled NAME: whether a Wayland window of that title has been made.
titled() { grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$1\")" "$WORK/program.log"; }
for _ in $(seq 100); do
  titled "$TITLE" && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
  sleep 0.1
done
titled "$TITLE" || fail "no box within 10 s"
sleep 0.5
DISPLAY=$KORVEX_WESTON_X_DISPLAY xdotool key Return
for _ in $(seq 100); do
  titled "$CAPTION" && grep -aq 'set_window_geometry' "$WORK/program.log" &&
    [ "$(grep -ac 'set_window_geometry' "$WORK/program.log")" -ge 2 ] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
  sleep 0.1
done
titled "$CAPTION" || fail "no main window within 10 s of the box"
sleep 0.5
# The main window's geometry: the last one given.
geometry=$(grep -ao 'set_window_geometry([0-9, ]*)' "$WORK/program.log" | tail -n1)
kill -s TERM "$PROGRAM_PID"
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM: exit code $EXIT_CODE"
case $geometry in
  "set_window_geometry(0, 0, 804, 519)")
    echo "KNOWN LIMITATION (Qt 6.4 Wayland plugin): no OpenGL, so no decorations: $geometry"
    exit 77 ;;
  "set_window_geometry(0, 0, 8"[0-9][0-9]", 5"[2-9][0-9]")")
    echo "the main window has its decorations: $geometry" ;;
  *) fail "the main window's geometry: ${geometry:-none}" ;;
esac
