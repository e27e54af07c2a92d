#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The calculator's main X window as task bars see it: the icon name is the
# window title, and the class is the desktop entry's StartupWMClass.
#   identity.sh PROGRAM DESKTOP-ENTRY      (on a display: run it through xvfb_openbox.sh)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
program=$1 entry=$2
title='Расчет тарифа по ОСАГО (2006г.)'
export LC_ALL=C.UTF-8  # xprop and xwininfo write UTF-8 texts as they are
log=$(mktemp)
app_pid=
trap 'status=$?; end_process "$app_pid"; rm -f "$log"; exit "$status"' EXIT

# Under the C locale Qt writes WM_NAME as Latin-1 STRING, whatever its text.
LC_ALL=C "$program" >"$log" 2>&1 &
app_pid=$!
window=
# Where it is not found, what the screen holds says why: the windows, named or
# not, and their map states.
screen_state() {
  echo "the program's log:"; cat "$log"
  echo "the windows on the screen:"; xwininfo -root -tree 2>&1 | sed -n '1,60p'
  local w
  for w in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}'); do
    xwininfo -id "$w" 2>&1 | grep -E 'Window id|Map State'
  done
}
await "the window \"$title\" mapped" "$app_pid" find_viewable_window "$title" \
  || { screen_state >&2; exit 1; }

failed=0
expect() {  # PROPERTY EXPECTED-LINE
  local got
  got=$(xprop -id "$window" "$1")
  if [ "$got" = "$2" ]; then echo "ok: $got"; else echo "FAIL: $1 is <$got>, wanted <$2>" >&2; failed=1; fi
}
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || { echo "no StartupWMClass in $entry" >&2; exit 1; }
expect _NET_WM_NAME "_NET_WM_NAME(UTF8_STRING) = \"$title\""
expect _NET_WM_ICON_NAME "_NET_WM_ICON_NAME(UTF8_STRING) = \"$title\""
# The ICCCM names too in UTF-8, never UTF-8 bytes typed as Latin-1 STRING.
expect WM_NAME "WM_NAME(UTF8_STRING) = \"$title\""
expect WM_ICON_NAME "WM_ICON_NAME(UTF8_STRING) = \"$title\""
expect WM_CLASS "WM_CLASS(STRING) = \"$(basename "$program")\", \"$wm_class\""
exit "$failed"
