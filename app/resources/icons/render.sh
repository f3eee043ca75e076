#!/bin/bash
# Renders the application icon's PNG sizes from korvex.svg with rsvg-convert
# (package librsvg2-bin).  Run by hand after a change to the SVG, from any
# directory:  bash app/resources/icons/render.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=$here/../korvex.svg
for n in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$n" -h "$n" -f png -o "$here/korvex-$n.png" "$svg"
done
