#!/usr/bin/env bash
# `korvex --answers N`: variant N's key on the standard output, with no
# display at all; a variant that is not 1..99 gets one line on the standard
# error and exit code 2.
set -euo pipefail
KORVEX=${KORVEX:?path of the program under test}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$WORK/7.txt" <<'KEY'
Вариант 7, задания версии 1
1. Координаты точки по эпюру: X = 35, Y = 85, Z = 100
2. Третья проекция: A₃ (0; 70) для A (40; 0; 70)
3. Координаты точки по эпюру: X = 40, Y = 80, Z = 50
4. Третья проекция: A₃ (100; 0) для A (0; 100; 0)
5. Координаты точки по эпюру: X = 90, Y = 95, Z = 45
6. Третья проекция: A₃ (75; 75) для A (40; 75; 75)
7. Координаты точки по эпюру: X = 55, Y = 5, Z = 80
8. Третья проекция: A₃ (75; 10) для A (80; 75; 10)
9. Координаты точки по эпюру: X = 65, Y = 25, Z = 0
10. Третья проекция: A₃ (80; 95) для A (30; 80; 95)
KEY
env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$KORVEX" --answers 7 >"$WORK/out.txt" 2>"$WORK/err.txt" ||
  fail "--answers 7: exit code $?: $(cat "$WORK/err.txt")"
diff -u "$WORK/7.txt" "$WORK/out.txt" || fail "--answers 7 printed another key"
[ -s "$WORK/err.txt" ] && fail "--answers 7 said on the standard error: $(cat "$WORK/err.txt")"
echo "--answers 7: variant 7's key, with no display"

for bad in 0 100 -1 seven 7.5 ""; do
  code=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$KORVEX" --answers $bad >"$WORK/out.txt" \
    2>"$WORK/err.txt" || code=$?
  [ "$code" = 2 ] || fail "--answers '$bad': exit code $code"
  [ -s "$WORK/out.txt" ] && fail "--answers '$bad' printed: $(cat "$WORK/out.txt")"
  [ "$(wc -l <"$WORK/err.txt")" = 1 ] && grep -q 'from 1 to 99' "$WORK/err.txt" ||
    fail "--answers '$bad' said: $(cat "$WORK/err.txt")"
done
echo "--answers with no variant of 1..99: one line and exit code 2"
