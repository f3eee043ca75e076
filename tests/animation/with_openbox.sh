#!/usr/bin/env bash
# Runs a command on a private X server (1280x1024, scripts/xserver.sh) with
# openbox as the window manager; exits with the command's code.
set -euo pipefail
. "$(dirname "$0")/../../scripts/xserver.sh"
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
WM_PID=
cleanup() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  stop_private_x
  rm -rf "$WORK"
}
trap cleanup EXIT

start_private_x 1280x1024 || { echo "Xvfb did not start" >&2; exit 1; }
unset QT_QPA_PLATFORM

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
