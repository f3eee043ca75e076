# shellcheck shell=bash
# A private virtual X server for the scripts; sourced, not run.
#
#   start_private_x 1280x1024   starts Xvfb on a free display number (the
#                               server picks it itself) and exports DISPLAY
#   stop_private_x              stops it again (only the server started here)

KORVEX_XVFB_PID=
KORVEX_XVFB_DIR=

start_private_x() {
  local size=${1:-1280x1024}
  KORVEX_XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvex-x.XXXXXX")
  local numfile=$KORVEX_XVFB_DIR/display
  : >"$numfile"
  # -displayfd: the server takes the first free display number and writes
  # it to fd 3 once it accepts connections.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$numfile" </dev/null >"$KORVEX_XVFB_DIR/xvfb.log" 2>&1 &
  KORVEX_XVFB_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    if grep -q '^[0-9][0-9]*$' "$numfile" 2>/dev/null; then
      DISPLAY=:$(head -n1 "$numfile")
      export DISPLAY
      unset WAYLAND_DISPLAY
      return 0
    fi
    if ! kill -0 "$KORVEX_XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$KORVEX_XVFB_DIR/xvfb.log" >&2
      KORVEX_XVFB_PID=
      return 1
    fi
    sleep 0.05
  done
  echo "Xvfb gave no display number within 10 s" >&2
  stop_private_x
  return 1
}

stop_private_x() {
  if [[ -n $KORVEX_XVFB_PID ]]; then
    kill "$KORVEX_XVFB_PID" 2>/dev/null || true
    wait "$KORVEX_XVFB_PID" 2>/dev/null || true
    KORVEX_XVFB_PID=
  fi
  if [[ -n $KORVEX_XVFB_DIR ]]; then
    rm -rf "$KORVEX_XVFB_DIR"
    KORVEX_XVFB_DIR=
  fi
}
