#!/usr/bin/env bash
# With no session bus and no home folder the program starts no bus of its
# own: the bus library would start one for the session with dbus-launch,
# and the one on the PATH here leaves a note (and takes 3 s, as a slow start
# of a bus would).  How long start-up takes either way is measured by
# startup_bench, not here.
. "$(dirname "$0")/lib.sh"
mkdir "$WORK/bin"
cat >"$WORK/bin/dbus-launch" <<EOF2
#!/bin/sh
touch "$WORK/autolaunched"
sleep 3
exit 1
EOF2
chmod +x "$WORK/bin/dbus-launch"
start_x

for run in 1 2; do
  start_program -u HOME -u DBUS_SESSION_BUS_ADDRESS PATH="$WORK/bin:$PATH"
  win=$(wait_window "$CAPTION")
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "run $run: exit code $EXIT_CODE"
  [ ! -e "$WORK/autolaunched" ] || fail "run $run: the program had a session bus started for it"
done
echo "no session bus was started, twice"
