#!/usr/bin/env bash
# Runs a test program on a private virtual X server of its own
# (scripts/xserver.sh, 1280x1024, no window manager), so that tests running
# at the same time share no focus, no active window, no clipboard and no
# server grab.  The toolkit's platform is left as the environment has it.
# Asked only for its list of tests (--gtest_list_tests), the program needs
# no display and runs at once.
#
#   bash tests/support/own_x_server.sh PROGRAM [ARGS...]
#
# The test registrations make it the launcher of the GUI test programs
# (their CROSSCOMPILING_EMULATOR, which ctest puts in front of every run).
set -uo pipefail
for arg in "$@"; do
  [[ $arg == --gtest_list_tests ]] && exec "$@"
done
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh"
trap stop_private_x EXIT
start_private_x 1280x1024 || exit 1
rc=0
"$@" || rc=$?
exit "$rc"
