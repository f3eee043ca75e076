#!/usr/bin/env bash
# The Debian package, built by scripts/package.sh in a build directory of
# its own, then installed on this machine with apt-get as a user would:
# - dpkg-deb lists what it should hold, and its control fields say what
#   the programs need;
# - lintian finds no error and no warning in it;
# - korvex started from PATH shows its window on a private X server with
#   the ASCII window class of its desktop entry and the icon name
#   "Зорвата. v2", and ends with exit code 0 on the close request;
# - removing the package leaves none of its files behind.
# Needs root for the install; without it the install part is skipped
# (exit code 77).
set -euo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
X11_CLOSE=${X11_CLOSE:?path of x11_close}
WORK=$(mktemp -d)
installed=
cleanup() {
  [ -z "$installed" ] || apt-get purge -y korvex >/dev/null 2>&1 </dev/null || true
  [ -z "${PROGRAM_PID:-}" ] || kill -9 "$PROGRAM_PID" 2>/dev/null || true
  stop_private_x
  rm -rf "$WORK"
}
. "$SOURCE/scripts/xserver.sh"
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(PACKAGE_BUILD_DIR=$WORK/build bash "$SOURCE/scripts/package.sh" 2>"$WORK/build.log") ||
  fail "scripts/package.sh: $(tail -n 30 "$WORK/build.log")"
[ -f "$deb" ] || fail "no package: $deb"
echo "built $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/files"
for f in /usr/bin/korvex /usr/bin/korvexfx /usr/share/applications/korvex.desktop \
  /usr/share/applications/korvexfx.desktop /usr/share/metainfo/io.github.korvex.Korvex.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/korvex.svg /usr/share/icons/hicolor/256x256/apps/korvex.png \
  /usr/share/icons/hicolor/16x16/apps/korvex.png /usr/share/man/man1/korvex.1.gz \
  /usr/share/man/man1/korvexfx.1.gz /usr/share/doc/korvex/copyright; do
  grep -qx "$f" "$WORK/files" || fail "the package lacks $f"
done
grep -E 'googletest|gtest|benchmark|_test|_bench' "$WORK/files" && fail "tests or benchmarks in the package"
version=$(dpkg-deb -f "$deb" Version)
[ "$version" = "$(sed -n 's/^project(korvex VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")" ] ||
  fail "Version $version is not the project's"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 libglu1-mesa qt6-qpa-plugins libgl1-mesa-dri fonts-dejavu-core; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
echo "contents and control fields as expected (version $version)"

lintian --fail-on error,warning "$deb" >"$WORK/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$WORK/lintian.log")"
echo "lintian: no errors, no warnings"
cat "$WORK/lintian.log"

if [ "$(id -u)" != 0 ]; then
  echo "not root: the package is not installed here"
  exit 77
fi
dpkg -s korvex >/dev/null 2>&1 && fail "a korvex package is installed already"
export DEBIAN_FRONTEND=noninteractive
installed=1
apt-get install -y --no-install-recommends "$deb" </dev/null >"$WORK/apt.log" 2>&1 ||
  fail "apt-get install: $(tail -n 20 "$WORK/apt.log")"
dpkg -L korvex >"$WORK/owned"
[ "$(command -v korvex)" = /usr/bin/korvex ] || fail "korvex is not on PATH: $(command -v korvex)"
echo "installed with apt-get"

start_private_x 1280x1024
caption='Зорвата. Точка общего положения. 07.06.2004'
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM korvex >"$WORK/program.log" 2>&1 </dev/null &
PROGRAM_PID=$!
win=
for _ in $(seq 200); do
  win=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "korvex ended early: $(cat "$WORK/program.log")"
  sleep 0.1
done
[ -n "$win" ] || fail "no window within 20 s"
props=$(xprop -id "$win")
grep -Fqx 'WM_CLASS(STRING) = "korvex", "Korvex"' <<<"$props" || fail "class: $(grep WM_CLASS <<<"$props")"
grep -Fqx '_NET_WM_ICON_NAME(UTF8_STRING) = "Зорвата. v2"' <<<"$props" || fail "icon name: $props"
"$X11_CLOSE" "$win"
code=0
for _ in $(seq 150); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PROGRAM_PID" 2>/dev/null && fail "korvex still running 15 s after the close request"
wait "$PROGRAM_PID" || code=$?
PROGRAM_PID=
[ "$code" = 0 ] || fail "exit code $code"
echo "korvex from PATH: WM_CLASS korvex/Korvex, icon name Зорвата. v2, closed with exit code 0"

apt-get purge -y korvex </dev/null >"$WORK/purge.log" 2>&1 || fail "apt-get purge: $(cat "$WORK/purge.log")"
installed=
left=()
while read -r path; do
  [ -f "$path" ] && left+=("$path")
done <"$WORK/owned"
((${#left[@]} == 0)) || fail "left behind: ${left[*]}"
dpkg -s korvex >/dev/null 2>&1 && fail "still known to dpkg"
echo "removed: none of its $(wc -l <"$WORK/owned") paths' files left"
