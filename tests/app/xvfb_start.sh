#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the built calculator on an Xvfb screen, saves a picture of its window
# and checks the picture: the size of the window and more than a blank.
#   xvfb_start.sh XVFB-SHOT PROGRAM OUT.png
set -euo pipefail
shot_script=$1 program=$2 out=$3
rm -f "$out"
"$shot_script" "$out" env LC_NUMERIC=ru_RU.UTF-8 "$program"
[ -s "$out" ] || { echo "no picture written" >&2; exit 1; }
read -r width height < <(pngtopnm "$out" | pnmfile | sed -E 's/.* ([0-9]+) by ([0-9]+) .*/\1 \2/')
echo "picture: ${width} x ${height}"
if [ "$width" -lt 531 ] || [ "$height" -lt 364 ]; then
  echo "the window is smaller than its controls need" >&2; exit 1
fi
colours=$(pngtopnm "$out" | ppmhist -noheader | wc -l)
echo "colours in the picture: $colours"
[ "$colours" -ge 4 ] || { echo "the window looks blank" >&2; exit 1; }
