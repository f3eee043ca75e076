#!/usr/bin/env bash
# What a screen reader reaches: the program on a private X server, with a
# session bus and an accessibility bus of the test's own, read over AT-SPI
# by atspi_tree.py.
if [ -z "${KORVEX_TEST_SESSION_BUS:-}" ]; then
  KORVEX_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"

start_x
start_accessibility_bus
# The bridge is on as it is under a screen reader.
start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
win=$(wait_window "$CAPTION")
/usr/bin/python3 "$(dirname "$0")/atspi_tree.py" "$PROGRAM_PID" "$win" ||
  fail "the accessibility tree (program log: $(cat "$WORK/program.log"))"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
