#!/usr/bin/env bash
# Builds the two programs and starts one.
#
#   bash scripts/run.sh [korvex|korvexfx]
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) the program simply runs.
# Without one it runs on a private virtual X server: the script waits for
# the main window, saves a screenshot of it, closes the program as a user
# would (the window manager's close, which the program handles like a click
# on the window's close button), stops the server and prints the path of
# the screenshot and the program's exit code.
#
# Environment: SCREENSHOT (default build/korvex-screenshot.png), BUILD_DIR
# (default build), WAIT_SECONDS (how long to wait for the window, default 30).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

program=${1:-korvex}
case $program in
  korvex | korvexfx) ;;
  *)
    echo "usage: bash scripts/run.sh [korvex|korvexfx]" >&2
    exit 2
    ;;
esac

# Only the two programs: no tests, no benchmarks.
BUILD_TARGETS="korvex korvexfx" bash scripts/build.sh

BUILD_DIR=${BUILD_DIR:-build}
[[ $BUILD_DIR == /* ]] || BUILD_DIR=$PWD/$BUILD_DIR
exe=$BUILD_DIR/app/$program
caption='Зорвата. Точка общего положения. 07.06.2004'

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$exe"
fi

# ---- headless ---------------------------------------------------------------
source scripts/xserver.sh

screenshot=${SCREENSHOT:-$BUILD_DIR/korvex-screenshot.png}
mkdir -p "$(dirname "$screenshot")"
screenshot=$(cd "$(dirname "$screenshot")" && pwd)/$(basename "$screenshot")
wait_seconds=${WAIT_SECONDS:-30}

app_pid=
runtime_dir=
cleanup() {
  if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  stop_window_manager
  stop_private_x
  [[ -n $runtime_dir ]] && rm -rf "$runtime_dir"
  return 0
}
trap cleanup EXIT

start_private_x 1280x1024
echo "run: no display; using a private virtual X server on $DISPLAY"
runtime_dir=$(make_private_dir)
export XDG_RUNTIME_DIR=$runtime_dir
export QT_QPA_PLATFORM=xcb

# A window manager, so the window can be closed the ordinary way.
start_window_manager "$runtime_dir/openbox.log"

"$exe" </dev/null &
app_pid=$!

# Wait for the main window to be mapped (and stop waiting if the program
# has ended).
win=
deadline=$((SECONDS + wait_seconds))
while ((SECONDS < deadline)); do
  win=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1) || true
  [[ -n $win ]] && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
if [[ -z $win ]]; then
  echo "run: the window \"$caption\" did not appear" >&2
  if ! kill -0 "$app_pid" 2>/dev/null; then
    rc=0
    wait "$app_pid" || rc=$?
    app_pid=
    echo "run: $program exited with code $rc before showing it" >&2
  else
    echo "run: gave up after $wait_seconds s" >&2
  fi
  exit 1
fi

# Let the first frames be drawn, then take the picture of the window.
sleep "${SETTLE_SECONDS:-1}"
import -window "$win" "$screenshot"

# Close it: activate the window and press Alt+F4, which the window manager
# turns into a close request (WM_DELETE_WINDOW) to the program.
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4 >/dev/null 2>&1 || true

# Whether the program has ended within $1 tenths of a second.
ended_within() {
  local i
  for ((i = 0; i < $1; i++)); do
    kill -0 "$app_pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$app_pid" 2>/dev/null
}

how=closed
if ! ended_within 100; then
  how="killed (SIGTERM) after the close request was ignored for 10 s"
  kill -TERM "$app_pid" 2>/dev/null || true
  if ! ended_within 50; then
    how="killed (SIGKILL)"
    kill -KILL "$app_pid" 2>/dev/null || true
  fi
fi
rc=0
wait "$app_pid" || rc=$?
app_pid=

echo "run: screenshot: $screenshot"
echo "run: $program $how; exit code $rc"
exit "$rc"
