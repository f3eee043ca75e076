#!/usr/bin/env bash
# The window is known by its caption on the title bar and by the
# application title on the task bar, also to what reads the ICCCM's names
# only, whatever the program's locale; closing it ends the program with 0.
. "$(dirname "$0")/lib.sh"
start_x
# Under a locale whose encoding is not UTF-8 the names are still the
# caption's and the title's: found by them, and read back as they are.
start_program LANG=C LC_ALL=C
win=$(wait_window "$CAPTION")
props=$(xprop -id "$win")
echo "$props" | grep -Fqx "WM_NAME(COMPOUND_TEXT) = \"$CAPTION\"" || fail "ICCCM name under C: $props"
"$X11_CLOSE" "$win"
wait_exit
echo "under LANG=C: WM_NAME is the caption"

start_program
win=$(wait_window "$CAPTION")
props=$(xprop -id "$win")
echo "$props" | grep -Fqx "_NET_WM_NAME(UTF8_STRING) = \"$CAPTION\"" || fail "caption: $props"
echo "$props" | grep -Fqx "WM_NAME(COMPOUND_TEXT) = \"$CAPTION\"" || fail "ICCCM name: $props"
echo "$props" | grep -Fqx "_NET_WM_ICON_NAME(UTF8_STRING) = \"$TITLE\"" || fail "icon name: $props"
echo "$props" | grep -Fqx "WM_ICON_NAME(COMPOUND_TEXT) = \"$TITLE\"" || fail "ICCCM icon name: $props"
# The class in ASCII, as the program's desktop entry names it in
# StartupWMClass.
name=$(basename "$KORVEX")
echo "$props" | grep -Fqx "WM_CLASS(STRING) = \"$name\", \"${name^}\"" || fail "class: $props"
grep -qx "StartupWMClass=${name^}" "$(dirname "$0")/../../app/resources/$name.desktop" ||
  fail "the desktop entry does not name the class ${name^}"
echo "$props" | grep -q '^_NET_WM_ICON(CARDINAL) =.*Icon (32 x 32)' || fail "icon: $props"
"$X11_CLOSE" "$win"
wait_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "closed by the window's close request; exit code 0"
