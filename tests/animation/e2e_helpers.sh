# Shared by the end-to-end tests of the animation, on top of
# tests/e2e/lib.sh: screenshots, and the playings the program writes to its
# log.
KORVEX_PLAIN=${KORVEX_PLAIN:?path of the program without the animation}
# A line to the log for each playing.
LOG_PLAYINGS=QT_LOGGING_RULES=korvex.animation.info=true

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
