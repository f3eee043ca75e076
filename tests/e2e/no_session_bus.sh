#!/usr/bin/env bash
# With no session bus and no home folder the program starts as fast as with
# a bus: it starts no bus of its own.  The bus library would start one for
# the session with dbus-launch; the one on the PATH here takes 3 s and
# leaves a note, as a slow start of a bus would.
. "$(dirname "$0")/lib.sh"
BUS_PID=
trap '[ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
mkdir "$WORK/bin"
cat >"$WORK/bin/dbus-launch" <<EOF2
#!/bin/sh
touch "$WORK/autolaunched"
sleep 3
exit 1
EOF2
chmod +x "$WORK/bin/dbus-launch"
start_x

# startup_ms ENV...: milliseconds from the start to the window on the screen.
startup_ms() {
  local t0 t1
  t0=$(date +%s%N)
  start_program "$@" PATH="$WORK/bin:$PATH"
  win=$(wait_window "$CAPTION")
  t1=$(date +%s%N)
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "$*: exit code $EXIT_CODE"
  echo $(((t1 - t0) / 1000000))
}

# The fastest of three starts each: with a bus of the test's own, then with
# none and no HOME.
dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >/dev/null 2>&1 &
BUS_PID=$!
for _ in $(seq 100); do [ -s "$WORK/bus" ] && break; sleep 0.05; done
[ -s "$WORK/bus" ] || fail "the session bus did not start"
bus=$(head -n1 "$WORK/bus")
with=99999 without=99999
for _ in 1 2 3; do
  ms=$(startup_ms DBUS_SESSION_BUS_ADDRESS="$bus")
  ((ms < with)) && with=$ms
  ms=$(startup_ms -u HOME -u DBUS_SESSION_BUS_ADDRESS)
  ((ms < without)) && without=$ms
done
echo "start-up with a session bus: $with ms; with none and no HOME: $without ms"
[ ! -e "$WORK/autolaunched" ] || fail "the program had a session bus started for it"
# Within 10%, give or take the 0.1 s the start is seen to.
((without <= with * 11 / 10 + 100)) || fail "start-up without a bus takes $without ms, with one $with ms"
