# shellcheck shell=bash
# A private virtual X server: the one way the scripts, the tests and the
# benchmarks start one.  Every server is Xvfb with -noreset (a client
# leaving cannot make it reset under the next one) on a display number it
# picks itself (-displayfd: the first free one).
#
# Sourced:
#   start_private_x [WxH [Xvfb options...]]
#       starts a server (1280x1024 by default), exports DISPLAY and unsets
#       WAYLAND_DISPLAY; KORVEX_XVFB_PID is the server's process
#   stop_private_x
#       stops it again (only the server started here)
#   stop_process PID
#       ends a process the shell started and waits for it
#   start_xvfb DIR WxH [Xvfb options...]
#       a server alone, its log and display number in DIR: sets
#       XVFB_STARTED_PID and XVFB_STARTED_DISPLAY (":N") and exports
#       nothing; for a server beside the one in DISPLAY, which the caller
#       stops
#   start_window_manager [LOG]
#       starts openbox on DISPLAY and returns once it has taken the screen;
#       KORVEX_WM_PID is its process
#   stop_window_manager
#       stops it again
#   make_private_dir [PARENT]
#       makes a new directory that only its owner may enter (mode 700), in
#       PARENT or else in TMPDIR, and prints its path: what the toolkit
#       wants as XDG_RUNTIME_DIR
#
# Run:
#   bash scripts/xserver.sh [--wm] WxH COMMAND [ARGS...]
#       runs the command on a private server, with the toolkit on X11
#       (QT_QPA_PLATFORM=xcb) and, with --wm, openbox as the window
#       manager; stops them after it, and exits with the command's code

KORVEX_XVFB_PID=${KORVEX_XVFB_PID:-}
KORVEX_XVFB_DIR=${KORVEX_XVFB_DIR:-}
KORVEX_WM_PID=${KORVEX_WM_PID:-}

# stop_process PID: ends a process this shell started, and waits for it;
# nothing when PID is empty.
stop_process() {
  [[ -n $1 ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

start_xvfb() {
  local dir=$1 size=$2
  shift 2
  local numfile=$dir/display
  : >"$numfile"
  # The server writes its display number to fd 3 once it accepts
  # connections.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" \
    3>"$numfile" </dev/null >"$dir/xvfb.log" 2>&1 &
  XVFB_STARTED_PID=$!
  XVFB_STARTED_DISPLAY=
  local i
  for ((i = 0; i < 200; i++)); do
    if grep -q '^[0-9][0-9]*$' "$numfile" 2>/dev/null; then
      XVFB_STARTED_DISPLAY=:$(head -n1 "$numfile")
      return 0
    fi
    if ! kill -0 "$XVFB_STARTED_PID" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$dir/xvfb.log" >&2
      wait "$XVFB_STARTED_PID" 2>/dev/null || true
      XVFB_STARTED_PID=
      return 1
    fi
    sleep 0.05
  done
  echo "Xvfb gave no display number within 10 s" >&2
  stop_process "$XVFB_STARTED_PID"
  XVFB_STARTED_PID=
  return 1
}

start_private_x() {
  local size=${1:-1280x1024}
  (($# > 0)) && shift
  KORVEX_XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvex-x.XXXXXX")
  if ! start_xvfb "$KORVEX_XVFB_DIR" "$size" "$@"; then
    stop_private_x
    return 1
  fi
  KORVEX_XVFB_PID=$XVFB_STARTED_PID
  DISPLAY=$XVFB_STARTED_DISPLAY
  export DISPLAY
  unset WAYLAND_DISPLAY
}

stop_private_x() {
  stop_process "$KORVEX_XVFB_PID"
  KORVEX_XVFB_PID=
  if [[ -n $KORVEX_XVFB_DIR ]]; then
    rm -rf "$KORVEX_XVFB_DIR"
    KORVEX_XVFB_DIR=
  fi
}

make_private_dir() {
  local dir
  dir=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/korvex.XXXXXX") || return 1
  chmod 700 "$dir"
  echo "$dir"
}

start_window_manager() {
  local log=${1:-/dev/null} i
  openbox --sm-disable </dev/null >"$log" 2>&1 &
  KORVEX_WM_PID=$!
  # openbox has taken the screen once it has put up its check window.
  for ((i = 0; i < 200; i++)); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      return 0
    fi
    if ! kill -0 "$KORVEX_WM_PID" 2>/dev/null; then
      echo "openbox did not start" >&2
      wait "$KORVEX_WM_PID" 2>/dev/null || true
      KORVEX_WM_PID=
      return 1
    fi
    sleep 0.05
  done
  echo "openbox did not take the screen within 10 s" >&2
  stop_window_manager
  return 1
}

stop_window_manager() {
  stop_process "$KORVEX_WM_PID"
  KORVEX_WM_PID=
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  wm=
  if [[ ${1:-} == --wm ]]; then
    wm=1
    shift
  fi
  if (($# < 2)); then
    echo "usage: bash $0 [--wm] WxH COMMAND [ARGS...]" >&2
    exit 2
  fi
  size=$1
  shift
  trap 'stop_window_manager; stop_private_x' EXIT
  start_private_x "$size" || exit 1
  if [[ -n $wm ]]; then
    start_window_manager || exit 1
  fi
  export QT_QPA_PLATFORM=xcb
  rc=0
  "$@" || rc=$?
  exit "$rc"
fi
