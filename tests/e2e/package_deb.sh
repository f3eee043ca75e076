#!/usr/bin/env bash
# The Debian package, built by scripts/package.sh in a build directory of
# its own (PACKAGE_BUILD_DIR, emptied first and removed after; a folder in
# the work folder when unset), then installed on this machine with apt-get as a user would:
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
# The program under test is the installed one, found on PATH.
KORVEX=korvex
. "$SOURCE/tests/e2e/lib.sh"
installed=
package_build=${PACKAGE_BUILD_DIR:-$WORK/build}
rm -rf "$package_build"
trap '[ -z "$installed" ] || apt-get purge -y korvex >/dev/null 2>&1 </dev/null || true
  rm -rf "$package_build"; cleanup' EXIT

deb=$(PACKAGE_BUILD_DIR=$package_build bash "$SOURCE/scripts/package.sh" 2>"$WORK/build.log") ||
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

start_x
start_program -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
win=$(wait_window "$CAPTION")
props=$(xprop -id "$win")
grep -Fqx 'WM_CLASS(STRING) = "korvex", "Korvex"' <<<"$props" || fail "class: $(grep WM_CLASS <<<"$props")"
grep -Fqx "_NET_WM_ICON_NAME(UTF8_STRING) = \"$TITLE\"" <<<"$props" || fail "icon name: $props"
"$X11_CLOSE" "$win"
wait_exit 15
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "korvex from PATH: WM_CLASS korvex/Korvex, icon name $TITLE, closed with exit code 0"

apt-get purge -y korvex </dev/null >"$WORK/purge.log" 2>&1 || fail "apt-get purge: $(cat "$WORK/purge.log")"
installed=
left=()
while read -r path; do
  [ -f "$path" ] && left+=("$path")
done <"$WORK/owned"
((${#left[@]} == 0)) || fail "left behind: ${left[*]}"
dpkg -s korvex >/dev/null 2>&1 && fail "still known to dpkg"
echo "removed: none of its $(wc -l <"$WORK/owned") paths' files left"
