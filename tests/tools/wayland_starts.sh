#!/usr/bin/env bash
# wayland_starts.sh PROGRAM SCALE COUNT [seat|headless]
#
# Starts PROGRAM COUNT times on one weston, at the toolkit's scale factor
# SCALE, each time until its window has been on the screen for a moment,
# then asks it to end (SIGTERM).  Prints one line a start that did not end
# with 0 (an abort at start-up ends with 134), with the end of its log, and
# a summary: "SCALE: N starts, K not 0".  A start with no window after 30 s
# has its threads' stacks printed (gdb) before it is asked to end.  Exit
# code 1 when any start did not end with 0.  For running by hand, under
# load, as docs/testing.md describes; not a test of CTest's.
set -uo pipefail
program=${1:?program} scale=${2:?scale} count=${3:?count} kind=${4:-seat}
. "$(dirname "$0")/../../scripts/weston.sh"
work=$(mktemp -d)
trap 'stop_weston; rm -rf "$work"' EXIT
start_weston "$kind" || exit 1
bad=0
for ((i = 1; i <= count; i++)); do
  # A log of its own: the last start's title must not be taken for this
  # one's.
  log=$work/start$i.log
  env -u DISPLAY QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR="$scale" WAYLAND_DEBUG=client \
    "$program" >"$log" 2>&1 </dev/null &
  pid=$!
  # Its main window titled (its handlers for SIGTERM are in place by then),
  # then a second for the view's first frames.
  titled=
  for ((t = 0; t < 300; t++)); do
    if grep -aq 'xdg_toplevel@[0-9]*\.set_title' "$log" 2>/dev/null; then
      titled=1
      break
    fi
    [[ -d /proc/$pid ]] || break
    sleep 0.1
  done
  # Not up within 30 s: where each of its threads waits, for the report.
  if [[ -z $titled && -d /proc/$pid ]]; then
    echo "start $i: no window within 30 s; its threads:"
    gdb -p "$pid" -batch -ex "thread apply all bt 25" 2>/dev/null | grep -E '^(Thread|#)'
  fi
  sleep 1
  kill -TERM "$pid" 2>/dev/null
  code=0
  wait "$pid" || code=$?
  if [[ $code != 0 ]]; then
    bad=$((bad + 1))
    echo "start $i: exit code $code: $(grep -av '^\[' "$log" | tail -n 3 | tr '\n' ' ')"
    cp "$log" "${TMPDIR:-/tmp}/wayland_start_${scale}_$i.log"
  fi
  rm -f "$log"
done
echo "$scale: $count starts, $bad not 0"
[[ $bad == 0 ]]
