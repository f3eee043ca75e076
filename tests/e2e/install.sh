#!/usr/bin/env bash
# `cmake --install` puts both programs, their desktop entries and the
# 32x32, 16-colour application icon where the desktop looks for them.
set -euo pipefail
BUILD=${1:?build directory}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
for f in bin/korvex bin/korvexfx share/applications/korvex.desktop \
  share/applications/korvexfx.desktop share/icons/hicolor/32x32/apps/korvex.xpm; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/korvex" ] || fail "korvex is not executable"
for d in korvex korvexfx; do
  entry=$prefix/share/applications/$d.desktop
  grep -qx 'Name=Зорвата. v2' "$entry" || fail "$d: Name"
  grep -qx 'StartupWMClass=Зорвата. v2' "$entry" || fail "$d: StartupWMClass"
  grep -qx "Exec=$d" "$entry" || fail "$d: Exec"
  grep -qx 'Icon=korvex' "$entry" || fail "$d: Icon"
done
icon=$prefix/share/icons/hicolor/32x32/apps/korvex.xpm
[ "$(identify -format '%wx%h' "$icon")" = 32x32 ] || fail "icon size"
colours=$(convert "$icon" -format '%k' info:)
[ "$colours" -le 16 ] || fail "icon has $colours colours"
echo "installed: programs, desktop entries, icon 32x32 with $colours colours"
