#!/usr/bin/env bash
# With no display to show the window on, the program says why and ends
# with exit code 0.
. "$(dirname "$0")/lib.sh"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$KORVEX" >"$WORK/out.log" 2>&1 </dev/null || code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$WORK/out.log")"
grep -q . "$WORK/out.log" || fail "nothing said"
code=0
DISPLAY=:9999 "$KORVEX" >"$WORK/out2.log" 2>&1 </dev/null || code=$?
[ "$code" = 0 ] || fail "unreachable display: exit code $code: $(cat "$WORK/out2.log")"
echo "no display: $(head -n1 "$WORK/out.log"); exit code 0"
