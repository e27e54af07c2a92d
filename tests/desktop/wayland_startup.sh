#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program itself as a Wayland client, with no X display to fall back on: it
# comes up with its title and desktop id, the compositor gives it the keys, and
# Return opens the vehicle type dialog as the window's child and accepts it.
#   wayland_startup.sh PROGRAM     (run it through weston.sh)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
program=$1
title='Расчет тарифа по ОСАГО (2006г.)'
log=$(mktemp)
app_pid=
trap 'status=$?; end_process "$app_pid"; rm -f "$log"; exit "$status"' EXIT

WAYLAND_DEBUG=client env -u DISPLAY "$program" 2>"$log" &
app_pid=$!
# Waits until the protocol log has COUNT lines (1 by default) matching the pattern.
await() {  # PATTERN WHAT [COUNT]
  for _ in $(seq 100); do
    [ "$(grep -cE "$1" "$log" || true)" -ge "${3:-1}" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program ended before $2:" >&2; grep -v '^\[' "$log" >&2; exit 1; }
    sleep 0.1
  done
  echo "FAIL: no $2 within 10 s" >&2
  grep -v '^\[' "$log" >&2
  exit 1
}
await "xdg_toplevel@[0-9]+\.set_title\(\"$(sed 's/[().]/\\&/g' <<<"$title")\"\)" 'window title'
await 'xdg_toplevel@[0-9]+\.set_app_id\("io\.github\.osago2006\.calculator"\)' 'desktop id'
await 'wl_keyboard@[0-9]+\.enter\(' 'keyboard focus'
echo "ok: the window came up and has the keys"
xdotool key Return
await 'set_parent\(xdg_toplevel@' 'dialog with a parent'
await 'set_title\("Выберите тип транспортного средства"\)' 'vehicle type dialog'
await 'wl_keyboard@[0-9]+\.enter\(' 'keyboard focus on the dialog' 2
xdotool key Return
await 'xdg_toplevel@[0-9]+\.destroy\(\)' 'dialog closed'
echo "ok: Return opened the vehicle type dialog, as the window's child, and Return closed it"
kill -0 "$app_pid" || { echo "FAIL: the program ended" >&2; exit 1; }
