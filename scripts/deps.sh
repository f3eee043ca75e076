#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and
# benchmarking korvex need, when some are missing; does nothing when all are
# there.  Works with no standard input (CI).  As a user other than root it
# installs nothing: it prints the command to run and fails.
#
#   bash scripts/deps.sh          install what is missing
#   bash scripts/deps.sh --list   print the package list, one a line
set -euo pipefail

# The one list of packages.
PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # the formatter CI checks the sources with
  clang-format
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev qt6-qpa-plugins
  libgl-dev libglu1-mesa-dev libx11-dev libwayland-dev
  # software OpenGL at run time
  libgl1-mesa-dri libglx-mesa0
  # tests and benchmarks (locales: a comma as the regional decimal separator)
  libgtest-dev libgmock-dev libbenchmark-dev locales
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # a virtual screen, window tools, screenshots, a window manager
  xvfb xauth x11-utils xdotool xclip imagemagick openbox
  # a Wayland session: the toolkit's Wayland plugin and a headless compositor
  # with its screenshot tool
  qt6-wayland weston wl-clipboard
  # what a screen reader reads (the accessibility bus on a session bus of
  # the test's own), and a desktop theme with a dark palette
  dbus-daemon at-spi2-core python3-pyatspi qt6ct
  # the page: Emscripten, and the three browser engines its tests drive:
  # chromium through its WebDriver, Firefox over WebDriver BiDi (spoken
  # through python3-websockets), WebKitGTK through its WebDriver and its
  # MiniBrowser
  emscripten chromium chromium-driver python3-selenium
  # the page's fonts cut to its characters as WOFF2 (pyftsubset's
  # fontTools, brotli)
  fonttools python3-brotli
  firefox-esr python3-websockets webkit2gtk-driver
  # fonts
  fonts-liberation2 fonts-dejavu-core
  # the Debian package and the checks of what it installs
  dpkg-dev file lintian appstream desktop-file-utils
)

# npm, for the page's test packages (package.json): the machine's own
# where it has one (a Node.js from elsewhere brings it, and Debian's npm
# would conflict with that Node.js), else Debian's.
if ! command -v npm >/dev/null; then
  PACKAGES+=(npm)
fi

if [[ ${1:-} == --list ]]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

installed() {
  # One status line per installed architecture of the package.
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done

# The tests also run under a Russian locale, whose decimal separator is a
# comma.
ensure_locale() {
  if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "deps: the ru_RU.UTF-8 locale is missing; run:" >&2
    echo "sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8"
    return 1
  fi
  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  echo "deps: made the ru_RU.UTF-8 locale"
}

if ((${#missing[@]} == 0)); then
  echo "deps: all ${#PACKAGES[@]} packages are installed; nothing to do"
  ensure_locale
  exit 0
fi

echo "deps: missing ${#missing[@]} package(s): ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "deps: not root, so nothing was installed; run:" >&2
  echo "sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update </dev/null
apt-get install -y --no-install-recommends "${missing[@]}" </dev/null

still=()
for p in "${missing[@]}"; do
  installed "$p" || still+=("$p")
done
if ((${#still[@]} > 0)); then
  echo "deps: still missing after apt-get: ${still[*]}" >&2
  exit 1
fi
echo "deps: installed ${missing[*]}"
ensure_locale
