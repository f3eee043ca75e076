#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each one, as many at a time as there
# are processors:
#
#   bash scripts/fuzz.sh              10 million executions per target
#   RUNS=N bash scripts/fuzz.sh       N executions per target
#   bash scripts/fuzz.sh --seconds S  S seconds per target (CI: a short run)
#
# A target stops at the first crash, sanitizer report or disagreement with
# the grammar written a second way, and the script then fails (once the
# targets running beside it have ended).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
args=(-S fuzz -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++)
# Through ccache when there is one, as scripts/build.sh does (the same
# settings: any clone finds what another compiled).
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
cmake "${args[@]}" >/dev/null
ninja -C "$BUILD"

# The sanitizer runtime's __tls_get_addr interceptor off, as in
# scripts/sanitize.sh (why, and when it can go, is said there).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0

limit=(-runs="${RUNS:-10000000}")
if [[ ${1:-} == --seconds ]]; then
  limit=(-max_total_time="${2:?seconds}")
fi

# fuzz TARGET: runs one target on a corpus of its own and says how it went;
# fails at its first finding.
fuzz() {
  local target=$1 corpus start runs
  corpus=$(mktemp -d)
  echo "fuzz: $target ${limit[*]}"
  start=$(date +%s)
  if ! "$BUILD/$target" "${limit[@]}" -dict=fuzz/numbers.dict -print_final_stats=1 \
    -artifact_prefix="$BUILD/$target-" "$corpus" 2>"$BUILD/$target.log"; then
    tail -n 30 "$BUILD/$target.log" >&2
    echo "fuzz: $target FAILED" >&2
    rm -rf "$corpus"
    return 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/$target.log" | grep -o '[0-9]*$')
  echo "fuzz: $target passed: $runs executions in $(($(date +%s) - start)) s, no crash, no report, no disagreement"
  rm -rf "$corpus"
}

# As many targets at a time as there are processors (each one runs on one),
# each for the same time or number of executions as alone.
at_once=$(nproc)
failed=0
running=0
for target in decimal_fuzz decimal_fuzz_plain whole_fuzz; do
  if ((running >= at_once)); then
    wait -n || failed=1
    ((running--))
  fi
  fuzz "$target" &
  ((++running))
done
while ((running > 0)); do
  wait -n || failed=1
  ((running--))
done
exit "$failed"
