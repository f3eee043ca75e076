#!/usr/bin/env bash
# Makes docs/epure-screenshot.png: the main window and the épure window side
# by side, at the start-up point, as the program shows them on a private X
# server (1920x1080) with openbox.
#
#   bash docs/epure-screenshot.sh [PROGRAM]     (default build/app/korvex)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
PROGRAM=${1:-build/app/korvex}
OUT=docs/epure-screenshot.png
. scripts/xserver.sh

WORK=$(make_private_dir)
PROGRAM_PID=
finish() {
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null || true
  stop_window_manager
  stop_private_x
  rm -rf "$WORK"
}
trap finish EXIT

start_private_x 1920x1080
start_window_manager
XDG_RUNTIME_DIR=$WORK "$PROGRAM" >/dev/null 2>&1 </dev/null &
PROGRAM_PID=$!

wait_for() {
  local id=
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named '$1'" >&2
  return 1
}
main=$(wait_for 'Зорвата. Точка общего положения. 07.06.2004')
sleep 1
xdotool windowactivate --sync "$main" key F3
wait_for 'Эпюр точки A' >/dev/null
xdotool mousemove 1910 1070
sleep 1
import -window root "$WORK/screen.png"
# Both windows with their frames and a little of the desktop round them.
box=$(python3 - "$main" "$(wait_for 'Эпюр точки A')" <<'PY'
import subprocess, sys
def frame(w):
    info = subprocess.run(["xwininfo", "-id", w], capture_output=True, text=True).stdout
    v = {l.split(":")[0].strip(): l.split(":")[1].strip() for l in info.splitlines() if ":" in l}
    x, y = int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"])
    return x, y, x + int(v["Width"]), y + int(v["Height"])
a, b = frame(sys.argv[1]), frame(sys.argv[2])
left, top = min(a[0], b[0]) - 12, min(a[1], b[1]) - 40
right, bottom = max(a[2], b[2]) + 12, max(a[3], b[3]) + 12
print(f"{right - left}x{bottom - top}+{left}+{top}")
PY
)
convert "$WORK/screen.png" -crop "$box" +repage "$OUT"
kill -TERM "$PROGRAM_PID"
wait "$PROGRAM_PID" || true
PROGRAM_PID=
echo "$OUT"
