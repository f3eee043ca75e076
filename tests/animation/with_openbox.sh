#!/usr/bin/env bash
# Runs a command on a private X server (1280x1024) with openbox as the
# window manager; exits with the command's code.
set -euo pipefail
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
XVFB_PID=
WM_PID=
cleanup() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

exec 5>"$WORK/displayfd"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/displayfd" ] && break
  sleep 0.1
done
[ -s "$WORK/displayfd" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$WORK/displayfd")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
# Managing once it has put up its check window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }

rc=0
"$@" || rc=$?
exit "$rc"
