#!/bin/bash
# Renders the application icon's PNG sizes from korvex.svg with rsvg-convert
# (package librsvg2-bin).  Run by hand after a change to the SVG, from any
# directory:  bash app/resources/icons/render.sh
#
# Besides the desktop's sizes, the page's (web/): 192 and 512 for its web
# app manifest, and 180 on the page's grey for iPads and iPhones, which show
# a touch icon without transparency.  The page's are downloaded, so they are
# cut to 16 colours (pngquant, then optipng; packages pngquant, optipng),
# which the flat icon keeps without a visible change.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=$here/../korvex.svg
for n in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$n" -h "$n" -f png -o "$here/korvex-$n.png" "$svg"
done
page() {  # page NAME SIZE [rsvg-convert options...]
  local out=$here/$1.png size=$2
  shift 2
  rsvg-convert -w "$size" -h "$size" "$@" -f png -o "$out" "$svg"
  pngquant 16 --speed 1 --nofs --force --output "$out" "$out"
  optipng -quiet -o7 "$out"
}
page korvex-192 192
page korvex-512 512
page korvex-touch-180 180 --background-color='#d9d9d9'
