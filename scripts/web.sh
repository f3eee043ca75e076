#!/usr/bin/env bash
# Builds the page: installs what is missing, configures web/ with emcmake
# (Emscripten's CMake toolchain) and builds it.  The result, build-web/, is
# a static folder (index.html, the program's .js and .wasm, its fonts,
# icons and manifest, the service worker sw.js) that any web server can
# serve as it is; over https, or from this machine, the page also works
# with no network once visited, and can be installed.
#
#   bash scripts/web.sh                  build build-web/
#   bash scripts/web.sh --serve [PORT]   build, then serve build-web/ on this
#                                        machine (PORT or a free port) and
#                                        print the address; Ctrl+C stops
#
# WEB_DIR (default build-web) is the site, WEB_BUILD_DIR (default
# build-emscripten) Emscripten's build tree.  With CI=true warnings are
# errors.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

serve=0
port=0
if [[ ${1:-} == --serve ]]; then
  serve=1
  port=${2:-0}
  if [[ ! $port =~ ^[0-9]+$ ]] || ((port > 65535)); then
    echo "web: not a port: $port" >&2
    exit 2
  fi
elif (($# > 0)); then
  echo "usage: bash scripts/web.sh [--serve [PORT]]" >&2
  exit 2
fi

bash scripts/deps.sh

WEB_DIR=${WEB_DIR:-build-web}
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-emscripten}
site=$(realpath -m "$WEB_DIR")

# Emscripten's JavaScript optimiser needs Debian's acorn, which a Node.js
# from elsewhere (not Debian's) does not look for by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

args=(-S web -B "$WEB_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEX_SITE_DIR="$site")
if [[ ${CI:-} == true ]]; then
  args+=(-DKORVEX_WERROR=ON)
fi
emcmake cmake "${args[@]}" </dev/null >/dev/null
ninja -C "$WEB_BUILD_DIR" </dev/null
echo "web: the page is in $WEB_DIR/"

if ((serve)); then
  exec python3 - "$site" "$port" <<'PY'
import functools
import http.server
import sys

handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
with http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler) as server:
    print("web: serving at http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1],
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
fi
