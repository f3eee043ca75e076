# Shared by the end-to-end tests: a private X server (scripts/xserver.sh)
# or Wayland compositor (scripts/weston.sh) per test, the program's process
# and output, finding its windows, screenshots, the animation's playings.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/weston.sh"

KORVEX=${KORVEX:?path of the program under test}
X11_CLOSE=${X11_CLOSE:?path of x11_close}
TITLE='Зорвата. v2'
CAPTION='Зорвата. Точка общего положения. 07.06.2004'
WORK=$(mktemp -d)
XDG_RUNTIME_DIR=$(make_private_dir "$WORK")
export XDG_RUNTIME_DIR
PROGRAM_PID=
WM_PID=
BUS_PID=

cleanup() {
  [ -n "$PROGRAM_PID" ] && kill -9 "$PROGRAM_PID" 2>/dev/null || true
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  stop_weston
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

# start_accessibility_bus: the accessibility bus, as a screen reader's
# desktop has it, on the session bus of the test's own (a script that uses
# it first runs itself again under dbus-run-session).  BUS_PID is its
# launcher; cleanup stops it.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
  BUS_PID=$!
}

# expect_one_line CASE PATTERN COMMAND [ARGS...]: the command ends within
# 10 s with exit code 0, nothing on the standard output and one line on the
# standard error that matches PATTERN (grep -E); says so.
expect_one_line() {
  local case=$1 expected=$2 code=0
  shift 2
  timeout 10 "$@" >"$WORK/out.log" 2>"$WORK/err.log" </dev/null || code=$?
  [ "$code" = 124 ] && fail "$case: still running after 10 s"
  [ "$code" = 0 ] || fail "$case: exit code $code: $(cat "$WORK/err.log")"
  [ -s "$WORK/out.log" ] && fail "$case: printed on the standard output: $(cat "$WORK/out.log")"
  [ "$(wc -l <"$WORK/err.log")" = 1 ] || fail "$case: not one line: $(cat "$WORK/err.log")"
  grep -Eq "$expected" "$WORK/err.log" || fail "$case: said: $(cat "$WORK/err.log")"
  echo "$case: $(cat "$WORK/err.log")"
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

# ---- screenshots, window states and the animation's playings ------------

# A line to the log for each playing of the animation.
LOG_PLAYINGS=QT_LOGGING_RULES=korvex.animation.info=true

# colour_box PNG COLOUR: prints "W H X Y", the box of the pixels of that
# colour (as ImageMagick writes one: 'rgb(230,252,252)').
colour_box() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%@\n' info: 2>/dev/null |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/'
}

# view_box PNG: the box of the view's background colour (230, 252, 252).
view_box() { colour_box "$1" 'rgb(230,252,252)'; }

# seat COMMAND...: an X client of the X server behind weston's seat
# (start_weston seat), whose pointer and keyboard are the seat's.
seat() { DISPLAY=$KORVEX_WESTON_X_DISPLAY "$@"; }

# seat_shot NAME: weston's whole screen as $WORK/NAME.png, the seat's
# pointer moved out of the way first.
seat_shot() {
  seat xdotool mousemove 5 1015
  sleep 0.6
  weston_shot "$WORK/$1.png" || fail "no screenshot"
}

# drag X Y DX DY: with the seat's pointer, the left button pressed at
# (X, Y), moved by (DX, DY) in ten steps, let go.
drag() {
  local i
  seat xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2
  for i in $(seq 10); do
    seat xdotool mousemove $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)) sleep 0.05
  done
  seat xdotool sleep 0.2 mouseup 1
  sleep 0.5
}

# same_image A B: the same pixel for pixel.
same_image() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}

root_shot() {
  import -window root "$1"
}

# settled_shot WINDOW FILE: a screenshot of the window once two taken half a
# second apart are the same.  A window the window manager is still putting
# up cannot be read yet; such a try is simply repeated.
settled_shot() {
  local win=$1 out=$2 previous=$WORK/settling.png have=false
  for _ in $(seq 40); do
    if import -window "$win" "$out" 2>/dev/null; then
      if $have && same_image "$previous" "$out"; then
        return 0
      fi
      cp "$out" "$previous"
      have=true
    fi
    sleep 0.5
  done
  fail "the window does not settle"
}

# The playings so far, and the direction of the N-th one.
playings() {
  grep -c '^korvex.animation: played ' "$WORK/program.log" || true
}
playing_direction() {
  grep '^korvex.animation: played ' "$WORK/program.log" | sed -n "${1}p" | awk '{print $4}'
}

# wait_playing N DIRECTION: waits for the N-th playing, which must go that
# way; no more than N so far.
wait_playing() {
  local n=$1 direction=$2
  for _ in $(seq 100); do
    [ "$(playings)" -ge "$n" ] && break
    sleep 0.1
  done
  [ "$(playings)" = "$n" ] || fail "$(playings) playings, not $n: $(cat "$WORK/program.log")"
  [ "$(playing_direction "$n")" = "$direction" ] ||
    fail "playing $n is not $direction: $(cat "$WORK/program.log")"
}

# map_state WINDOW: IsViewable, IsUnMapped or IsUnviewable.
map_state() {
  xwininfo -id "$1" | awk '/Map State:/ {print $3}'
}

# wait_map_state WINDOW STATE...
wait_map_state() {
  local win=$1 state=
  shift
  for _ in $(seq 100); do
    state=$(map_state "$win")
    for want in "$@"; do
      [ "$state" = "$want" ] && return 0
    done
    sleep 0.1
  done
  fail "window $win is $state, not $*"
}

# No errors in the log (X errors among them).
clean_log() {
  ! grep -v '^korvex.animation: played ' "$WORK/program.log" | grep -i 'error' >/dev/null
}
