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
#
# Run:
#   bash scripts/xserver.sh WxH COMMAND [ARGS...]
#       runs the command on a private server, with the toolkit on X11
#       (QT_QPA_PLATFORM=xcb), stops the server after it, and exits with
#       the command's code

KORVEX_XVFB_PID=${KORVEX_XVFB_PID:-}
KORVEX_XVFB_DIR=${KORVEX_XVFB_DIR:-}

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

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  if (($# < 2)); then
    echo "usage: bash $0 WxH COMMAND [ARGS...]" >&2
    exit 2
  fi
  size=$1
  shift
  trap stop_private_x EXIT
  start_private_x "$size" || exit 1
  export QT_QPA_PLATFORM=xcb
  rc=0
  "$@" || rc=$?
  exit "$rc"
fi
