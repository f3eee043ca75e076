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

# differing_pixels A B: prints in how many pixels two pictures differ
# (ImageMagick's count; its message when they cannot be compared).
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# same_image A B: the same pixel for pixel.
same_image() {
  [ "$(differing_pixels "$1" "$2")" = 0 ]
}

# expect_same_image A B WHAT: the same pixel for pixel, or the test fails
# with "WHAT differs in N pixels".
expect_same_image() {
  local differing
  differing=$(differing_pixels "$1" "$2")
  [ "$differing" = 0 ] || fail "$3 differs in $differing pixels"
}

root_shot() {
  import -window root "$1"
}

# settled_shot WINDOW FILE [SECONDS]: a screenshot of the window (or of
# the whole screen: root) once two taken SECONDS apart (half a second
# unless given) are the same.  A window the window manager is still
# putting up cannot be read yet; such a try is simply repeated.
settled_shot() {
  local win=$1 out=$2 interval=${3:-0.5} previous=$WORK/settling.png have=false
  local end=$((SECONDS + 20))
  while ((SECONDS < end)); do
    if import -window "$win" "$out" 2>/dev/null; then
      if $have && same_image "$previous" "$out"; then
        return 0
      fi
      cp "$out" "$previous"
      have=true
    fi
    sleep "$interval"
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

# screen_becomes EXPECTED FILE: takes screenshots of the whole screen into
# FILE until one is EXPECTED pixel for pixel; false when none is within 5 s.
screen_becomes() {
  local end=$((SECONDS + 5))
  while ((SECONDS < end)); do
    root_shot "$2"
    same_image "$1" "$2" && return 0
    sleep 0.1
  done
  false
}

# wait_placed WINDOW: waits until the window manager has framed the window
# (its _NET_FRAME_EXTENTS are set) and the window stands still: the same
# place and size on two readings a tenth of a second apart.
wait_placed() {
  local win=$1 last= now
  for _ in $(seq 100); do
    if xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; then
      now=$(xwininfo -id "$win" 2>/dev/null | grep -E 'Absolute|Width:|Height:')
      [ -n "$now" ] && [ "$now" = "$last" ] && return 0
      last=$now
    fi
    sleep 0.1
  done
  fail "the window manager did not place window $win within 10 s"
}

# popups: the program's visible windows that the window manager does not
# manage (override-redirect): its menus and its hints, one a line.
popups() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$w"
  done
  return 0
}

# wait_popup WHAT: waits up to 10 s until the program shows a menu or a
# hint; the failure names WHAT.
wait_popup() {
  for _ in $(seq 100); do
    [ -n "$(popups)" ] && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "no $1 within 10 s"
}

# wait_no_popup: waits up to 10 s until the program shows no menu and no
# hint.
wait_no_popup() {
  for _ in $(seq 100); do
    [ -z "$(popups)" ] && return 0
    sleep 0.1
  done
  fail "a menu or a hint still shown after 10 s"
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

# client_area WINDOW: prints "X Y W H", the window's client area on the
# screen (X11).
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# expect_text WHAT PATTERN COMMAND [ARGS...]: runs the command (a clipboard
# reader) until it prints something, for up to 5 s, and fails unless that
# matches PATTERN as a whole line (grep -Ex); says what it read.
expect_text() {
  local what=$1 pattern=$2 text=
  shift 2
  for _ in $(seq 50); do
    text=$(timeout 5 "$@" 2>/dev/null || true)
    [ -n "$text" ] && break
    sleep 0.1
  done
  grep -Eqx "$pattern" <<<"$text" || fail "$what holds '$text'"
  echo "$what: $text"
}
