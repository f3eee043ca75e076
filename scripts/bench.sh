#!/usr/bin/env bash
# Installs what is missing, builds with the benchmarks, and runs every
# benchmark program in BUILD_DIR/bench (default build/bench), or only those
# named.  The benchmarks open real windows: they run on the display there is
# (DISPLAY set), or else on a private virtual X server of 2560x2200, large
# enough for every window they open (the main window at the top left and
# the same-frame reference below it).  KORVEX_BENCH_XVFB=1 takes the private
# server even when there is a display.  (startup_bench always starts
# programs on a virtual X server of its own.)  KORVEX_BENCH_NO_BUILD=1 runs
# the programs already built, without installing or building anything.
#
#   bash scripts/bench.sh [program[,program...]] [extra benchmark arguments...]
#   e.g. bash scripts/bench.sh --benchmark_repetitions=5
#        bash scripts/bench.sh frame_bench --benchmark_filter=BM_Frame
#
# The results are printed and also written as JSON next to the programs
# (BUILD_DIR/bench/<name>.json).
#
# web_bench, the page's (bench/web_bench.py: its start-up time against the
# least Emscripten program drawing the same frame, and its size), is run
# with the others, or alone: bash scripts/bench.sh web_bench [--runs=N]
# [--loads=N].  It builds the page (scripts/web.sh) and its reference
# itself, runs headless chromium and needs no display; it takes the
# arguments that are not Google Benchmark's (--benchmark_*).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_DIR=${BUILD_DIR:-build}
# A first argument that is not an option names the programs to run.
only=()
if (($# > 0)) && [[ $1 != -* ]]; then
  IFS=, read -ra only <<<"$1"
  shift
fi
# web_bench runs with every program, or when named.
web=1
if ((${#only[@]} > 0)); then
  web=0
  rest=()
  for name in "${only[@]}"; do
    if [[ $name == web_bench ]]; then web=1; else rest+=("$name"); fi
  done
  if ((${#rest[@]} == 0)); then
    only=()
    web_only=1
  else
    only=("${rest[@]}")
  fi
fi

# The page's benchmark, with the arguments that are its own.
run_web_bench() {
  local args=() arg
  for arg in "$@"; do
    [[ $arg == --benchmark_* ]] || args+=("$arg")
  done
  [[ ${KORVEX_BENCH_NO_BUILD:-} == 1 ]] && args+=(--no-build)
  mkdir -p "$BUILD_DIR/bench"
  echo "bench: web_bench"
  /usr/bin/python3 bench/web_bench.py --json="$BUILD_DIR/bench/web_bench.json" "${args[@]}" \
    </dev/null
}
if [[ ${web_only:-} == 1 ]]; then
  run_web_bench "$@"
  exit
fi

if [[ ${KORVEX_BENCH_NO_BUILD:-} != 1 ]]; then
  bash scripts/build.sh -DKORVEX_BENCH=ON
fi
if ((${#only[@]} > 0)); then
  exes=()
  for name in "${only[@]}"; do
    if [[ ! -f $BUILD_DIR/bench/$name || ! -x $BUILD_DIR/bench/$name ]]; then
      echo "bench: no benchmark program $name in $BUILD_DIR/bench" >&2
      exit 1
    fi
    exes+=("$BUILD_DIR/bench/$name")
  done
else
  exes=("$BUILD_DIR"/bench/*)
fi

source scripts/xserver.sh
runtime_dir=$(make_private_dir)
trap 'stop_private_x; rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR=$runtime_dir

if [[ -z ${DISPLAY:-} || ${KORVEX_BENCH_XVFB:-} == 1 ]]; then
  start_private_x 2560x2200
  echo "bench: private virtual X server on $DISPLAY (2560x2200)"
else
  echo "bench: on the display $DISPLAY"
fi
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

found=0
rc=0
for exe in "${exes[@]}"; do
  [[ -f $exe && -x $exe ]] || continue
  found=1
  name=$(basename "$exe")
  echo "bench: $name"
  "$exe" --benchmark_out="$BUILD_DIR/bench/$name.json" --benchmark_out_format=json "$@" \
    </dev/null || rc=$?
done
if ((found == 0)); then
  echo "bench: no benchmark programs in $BUILD_DIR/bench" >&2
  exit 1
fi
if ((web)); then
  run_web_bench "$@" || rc=$?
fi
exit "$rc"
