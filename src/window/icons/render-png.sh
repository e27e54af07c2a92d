#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the PNG sizes of the icon from osago2006.svg (needs librsvg2-bin).
# The PNGs are kept in the tree so that a build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48; do
  rsvg-convert -w "$size" -h "$size" osago2006.svg -o "osago2006-$size.png"
done
