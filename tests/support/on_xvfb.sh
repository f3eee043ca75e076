#!/usr/bin/env bash
# Runs a command on a private virtual X server of the given size, for the
# tests whose windows need more room than the shared test display has.
#
#   bash tests/support/on_xvfb.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -uo pipefail
. "$(dirname "$0")/../../scripts/xserver.sh"
size=$1
shift
trap stop_private_x EXIT
start_private_x "$size" || exit 1
export QT_QPA_PLATFORM=xcb
"$@"
