#!/usr/bin/env bash
# Under a desktop theme with a dark palette (qt6ct's "darker" scheme, as a
# user would pick it) the window keeps the light face its text colours were
# made for: the control panel equals the one under the light theme pixel for
# pixel, with the same contrast for every text; the hints follow the theme.
. "$(dirname "$0")/lib.sh"
start_x

mkdir -p "$WORK/config/qt6ct"
cat >"$WORK/config/qt6ct/qt6ct.conf" <<'EOF'
[Appearance]
custom_palette=true
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
style=Fusion
standard_dialogs=default
EOF

# shoot NAME [env assignments...]: the window, and the whole screen with the
# attribution's hint up.
shoot() {
  local name=$1
  shift
  start_program "$@"
  local win
  win=$(wait_window "$CAPTION")
  settled_shot "$win" "$WORK/$name-window.png"
  xdotool windowfocus --sync "$win"
  xdotool mousemove --window "$win" 560 495
  wait_popup "hint"
  settled_shot root "$WORK/$name-screen.png" 0.3
  xdotool mousemove 0 0
  "$X11_CLOSE" "$win"
  wait_exit
  [ "$EXIT_CODE" = 0 ] || fail "$name theme: exit code $EXIT_CODE"
}

shoot light QT_QPA_PLATFORMTHEME= QT_STYLE_OVERRIDE=
shoot dark QT_QPA_PLATFORMTHEME=qt6ct QT_STYLE_OVERRIDE= XDG_CONFIG_HOME="$WORK/config"
python3 "$(dirname "$0")/theme_pixels.py" \
  "$WORK/light-window.png" "$WORK/dark-window.png" "$WORK/light-screen.png" "$WORK/dark-screen.png" ||
  fail "the window under a dark theme"
