#!/usr/bin/env bash
# The window animation is linked into korvexfx only: nm finds its symbols
# there, and none of them in korvex.
#
#   bash tests/animation/linked_only_into_korvexfx.sh KORVEX KORVEXFX
set -euo pipefail
plain=${1:?path of korvex}
animated=${2:?path of korvexfx}
# The component, the screen's canvas, the figures.
symbols='TAnimationEffect::|CreateScreenCanvas\(|MakeEffectFigures\('
defined() {
  nm -C --defined-only "$1" | grep -E "$symbols" || true
}
in_animated=$(defined "$animated")
[ -n "$in_animated" ] || { echo "FAIL: no symbol of the animation in $animated" >&2; exit 1; }
in_plain=$(defined "$plain")
[ -z "$in_plain" ] || { echo "FAIL: $plain holds the animation:" >&2; echo "$in_plain" >&2; exit 1; }
echo "korvexfx defines $(wc -l <<<"$in_animated") symbols of the animation; korvex none"
