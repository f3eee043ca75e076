# shellcheck shell=bash
# A private headless Wayland compositor: the one way the tests start one.
#
# Sourced:
#   start_weston [headless|seat] [weston options...]
#       starts weston (pixman renderer, with its screenshot tool) on a
#       socket of its own in a private XDG_RUNTIME_DIR, waits until it
#       answers, and exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
#       headless (the default): no input devices and so no seat; a window
#       is configured once and never activated.
#       seat: weston's X11 backend in a private Xvfb of its own
#       (scripts/xserver.sh, its display in KORVEX_WESTON_X_DISPLAY), which
#       gives it a seat with a keyboard and a pointer: windows are
#       activated, and the clipboard works.
#   stop_weston
#       stops it (and its Xvfb) and removes the directory
#
#   weston_shot FILE
#       saves the whole screen as a PNG
#
# The compositor stays up until stop_weston, whatever its clients do.
#
# Run:
#   bash scripts/weston.sh [headless|seat] COMMAND [ARGS...]
#       runs the command as a client of such a compositor, with the
#       toolkit on its Wayland plugin and no X display (with a seat, the
#       display of the X server behind it in KORVEX_WESTON_X_DISPLAY, for
#       driving its keyboard and pointer), ends the compositor after it,
#       and exits with the command's code

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"

KORVEX_WESTON_PID=
KORVEX_WESTON_XVFB_PID=
KORVEX_WESTON_X_DISPLAY=
KORVEX_WESTON_DIR=

start_weston() {
  local kind=headless
  if [[ ${1:-} == headless || ${1:-} == seat ]]; then
    kind=$1
    shift
  fi
  KORVEX_WESTON_DIR=$(make_private_dir) || return 1
  export XDG_RUNTIME_DIR=$KORVEX_WESTON_DIR
  local socket=korvex-wayland i
  local backend=(--backend=headless-backend.so)
  local weston_env=()
  if [[ $kind == seat ]]; then
    if ! start_xvfb "$KORVEX_WESTON_DIR" 1400x1100; then
      echo "Xvfb for weston did not start" >&2
      stop_weston
      return 1
    fi
    KORVEX_WESTON_XVFB_PID=$XVFB_STARTED_PID
    KORVEX_WESTON_X_DISPLAY=$XVFB_STARTED_DISPLAY
    backend=(--backend=x11-backend.so)
    weston_env=(DISPLAY="$XVFB_STARTED_DISPLAY")
  fi
  env "${weston_env[@]}" weston "${backend[@]}" --use-pixman --debug --idle-time=0 \
    --width=1280 --height=1024 --socket="$socket" "$@" \
    </dev/null >"$KORVEX_WESTON_DIR/weston.log" 2>&1 &
  KORVEX_WESTON_PID=$!
  for ((i = 0; i < 200; i++)); do
    # Ready once the socket is there and the shell is loaded.
    if [[ -S $KORVEX_WESTON_DIR/$socket ]] &&
      grep -q "weston-desktop-shell" "$KORVEX_WESTON_DIR/weston.log" 2>/dev/null; then
      export WAYLAND_DISPLAY=$socket
      # weston follows the seat's pointer only from when it enters its
      # window (1280x1024 at the corner of a screen of 1400x1100): one that
      # was already inside as the window appeared is not seen.  So it is
      # taken out and brought in, to a corner where it covers nothing; the
      # X server gives the keyboard to the window under the pointer.
      if [[ $kind == seat ]]; then
        DISPLAY=$KORVEX_WESTON_X_DISPLAY xdotool mousemove 1390 1090 sleep 0.1 \
          mousemove 5 1000 >/dev/null 2>&1 || true
      fi
      return 0
    fi
    if ! kill -0 "$KORVEX_WESTON_PID" 2>/dev/null; then
      echo "weston did not start:" >&2
      cat "$KORVEX_WESTON_DIR/weston.log" >&2
      KORVEX_WESTON_PID=
      return 1
    fi
    sleep 0.05
  done
  echo "weston did not open its socket within 10 s" >&2
  stop_weston
  return 1
}

stop_weston() {
  stop_process "$KORVEX_WESTON_PID"
  KORVEX_WESTON_PID=
  stop_process "$KORVEX_WESTON_XVFB_PID"
  KORVEX_WESTON_XVFB_PID=
  KORVEX_WESTON_X_DISPLAY=
  if [[ -n $KORVEX_WESTON_DIR ]]; then
    rm -rf "$KORVEX_WESTON_DIR"
    KORVEX_WESTON_DIR=
  fi
}

# weston_shot FILE: saves the whole screen as a PNG.
weston_shot() {
  local out=$1 dir
  dir=$(mktemp -d)
  (cd "$dir" && weston-screenshooter >/dev/null 2>&1) || { rm -rf "$dir"; return 1; }
  local shot
  shot=$(ls "$dir"/*.png 2>/dev/null | head -n1)
  [[ -n $shot ]] || { rm -rf "$dir"; return 1; }
  mv "$shot" "$out"
  rm -rf "$dir"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  kind=headless
  if [[ ${1:-} == headless || ${1:-} == seat ]]; then
    kind=$1
    shift
  fi
  if (($# < 1)); then
    echo "usage: bash $0 [headless|seat] COMMAND [ARGS...]" >&2
    exit 2
  fi
  trap stop_weston EXIT
  start_weston "$kind" || exit 1
  export QT_QPA_PLATFORM=wayland
  unset DISPLAY
  [[ -z $KORVEX_WESTON_X_DISPLAY ]] || export KORVEX_WESTON_X_DISPLAY
  rc=0
  "$@" || rc=$?
  exit "$rc"
fi
