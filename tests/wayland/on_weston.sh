#!/usr/bin/env bash
# Runs a command as a client of a private headless Wayland compositor, with
# the toolkit on its Wayland plugin and no X display, and ends the
# compositor after it.  Exits with the command's code.
#
#   bash tests/wayland/on_weston.sh [headless|seat] COMMAND [ARGS...]
#
# headless (the default) or seat: which compositor, as in weston.sh.
set -uo pipefail
. "$(dirname "$0")/weston.sh"
kind=headless
if [[ ${1:-} == headless || ${1:-} == seat ]]; then
  kind=$1
  shift
fi
trap stop_weston EXIT
start_weston "$kind" || exit 1
export QT_QPA_PLATFORM=wayland
unset DISPLAY
"$@"
