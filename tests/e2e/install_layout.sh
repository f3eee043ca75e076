#!/usr/bin/env bash
# `cmake --install` puts in place what a desktop needs of the programs, and
# it passes the desktop's own validators: the desktop entries (one for each
# program, told apart by name and window class), the AppStream metainfo,
# the icon in the hicolor theme (scalable and in seven sizes), the manual
# pages, the licence.
set -euo pipefail
BUILD=${1:?build directory}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
share=$prefix/share
for f in bin/korvex bin/korvexfx share/applications/korvex.desktop \
  share/applications/korvexfx.desktop share/metainfo/io.github.korvex.Korvex.metainfo.xml \
  share/icons/hicolor/scalable/apps/korvex.svg share/man/man1/korvex.1.gz \
  share/man/man1/korvexfx.1.gz share/doc/korvex/copyright share/doc/korvex/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/korvex" ] && [ -x "$prefix/bin/korvexfx" ] || fail "a program is not executable"

desktop-file-validate "$share/applications/korvex.desktop" "$share/applications/korvexfx.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$share/metainfo/io.github.korvex.Korvex.metainfo.xml" ||
  fail "appstreamcli validate"
echo "desktop entries and metainfo valid"

#   entry | Name | StartupWMClass | Exec
while IFS='|' read -r d name class exec; do
  entry=$share/applications/$d.desktop
  grep -qx "Name=$name" "$entry" || fail "$d: Name"
  grep -qx "StartupWMClass=$class" "$entry" || fail "$d: StartupWMClass"
  grep -qx "Exec=$exec" "$entry" || fail "$d: Exec"
  grep -qx 'Icon=korvex' "$entry" || fail "$d: Icon"
  grep -qx 'Categories=Education;Math;' "$entry" || fail "$d: Categories"
done <<'EOF2'
korvex|Зорвата. v2|Korvex|korvex
korvexfx|Зорвата. v2 (с анимацией)|Korvexfx|korvexfx
EOF2

for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/korvex.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $size: $(identify "$icon")"
done
echo "icons: scalable and 16 to 256"

for page in korvex korvexfx; do
  out=$(MANWIDTH=80 man --warnings -l -Tutf8 "$share/man/man1/$page.1.gz" 2>&1 >/dev/null) ||
    fail "man $page"
  [ -z "$out" ] || fail "man $page: $out"
  MANWIDTH=80 man -l "$share/man/man1/$page.1.gz" 2>/dev/null | grep -q -- '--version' ||
    fail "man $page: no --version"
done
echo "manual pages korvex(1) and korvexfx(1)"
grep -q 'Permission is hereby granted, free of charge' "$share/doc/korvex/copyright" ||
  fail "copyright: not the licence"
echo "installed and valid"
