# Shared by the end-to-end tests: a private X server per test, finding the
# program's windows, closing them.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh"

KORVEX=${KORVEX:?path of the program under test}
X11_CLOSE=${X11_CLOSE:?path of x11_close}
TITLE='Зорвата. v2'
CAPTION='Зорвата. Точка общего положения. 07.06.2004'
WORK=$(mktemp -d)
XDG_RUNTIME_DIR=$(make_private_dir "$WORK")
export XDG_RUNTIME_DIR
PROGRAM_PID=
WM_PID=

cleanup() {
  [ -n "$PROGRAM_PID" ] && kill -9 "$PROGRAM_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  stop_private_x
  rm -rf "$WORK"
}
trap cleanup EXIT

# fail MESSAGE: says why the test failed, shows what the programs it ran
# said (every log in the work folder: a sanitizer's report inside the
# program is there, not in the test's own output), and ends the test.
fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/*.log; do
    [ -s "$log" ] || continue
    echo "---- $(basename "$log") ----" >&2
    cat "$log" >&2
  done
  exit 1
}

# start_x [Xvfb options...]: a private server of 1280x1024
# (scripts/xserver.sh); sets DISPLAY.  KORVEX_XVFB_PID is the server.
start_x() {
  start_private_x 1280x1024 "$@" || fail "Xvfb did not start"
}

# start_openbox: openbox as the window manager (scripts/xserver.sh), once
# it has taken the screen.  WM_PID is its process.
start_openbox() {
  start_window_manager "$WORK/openbox.log" || fail "openbox did not start"
  WM_PID=$KORVEX_WM_PID
}

# start_program [env assignments...]: runs the program in the background.
start_program() {
  env "$@" "$KORVEX" >"$WORK/program.log" 2>&1 </dev/null &
  PROGRAM_PID=$!
}

# wait_window NAME [SECONDS]: prints the id of the visible window of that name.
wait_window() {
  local name=$1 seconds=${2:-20} id=
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK/program.log")"
    sleep 0.1
  done
  fail "no window named '$name' within ${seconds}s"
}

# wait_exit [SECONDS]: waits for the program; sets EXIT_CODE.
wait_exit() {
  local seconds=${1:-15}
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      EXIT_CODE=0
      wait "$PROGRAM_PID" || EXIT_CODE=$?
      PROGRAM_PID=
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within ${seconds}s"
}
