#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (SANITIZE_BUILD_DIR, default build-asan/,
# through scripts/build.sh) and runs the whole test suite on a private
# virtual X server (scripts/test.sh).  Any sanitizer report fails the run.
# The random session (soak) runs a shorter course here: KORVEX_SOAK_EVENTS
# (default 10000).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD=${SANITIZE_BUILD_DIR:-build-asan}
BUILD_DIR=$BUILD BUILD_TYPE=Debug bash scripts/build.sh -DKORVEX_SANITIZE=ON \
  -DBUILD_TESTING=ON -DKORVEX_BENCH=OFF -DKORVEX_WERROR=ON

# intercept_tls_get_addr=0: up to GCC 13 (Debian 12 has GCC 12) the
# sanitizer runtime's __tls_get_addr interceptor takes a dynamic TLS block
# that starts at a certain offset in its page for one with the header glibc
# put in front of such blocks before 2.25, and reads the two words before
# it as an address and a length.  glibc 2.25 and later put no header there,
# so when an allocation happens to lie there LeakSanitizer's tracer crashes
# at exit ("Tracer caught signal 11").  Switching the interceptor off
# avoids that; it can go with a GCC 14 runtime, which no longer looks for
# the header.  The same in scripts/fuzz.sh.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86:detect_stack_use_after_return=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=87
export KORVEX_SOAK_EVENTS=${KORVEX_SOAK_EVENTS:-10000}
# Tests that meet a fault of a library below the program (Mesa's indirect
# GLX client) leave that case out when this is set.
export KORVEX_SANITIZED=1

# As many tests at a time as there are processors, as in scripts/test.sh,
# but for those that need the machine to themselves (RUN_SERIAL,
# tests/CMakeLists.txt): the animation's tests under openbox, whose fixed
# 300 ms waits a second program on two cores made it miss, in every build;
# and here the panel's suites on weston, one of which once aborted in
# libwayland-client (wl_proxy_unref) with a QWaitCondition failure beside
# another sanitized program.

# The tests of what is installed and of the package (label install) are
# left out here: they build and check a Release package of their own.  So
# are the page's (label web): the page is not built with the sanitizers.
BUILD_DIR=$BUILD KORVEX_TEST_NO_BUILD=1 exec bash scripts/test.sh -LE 'install|web' "$@"
