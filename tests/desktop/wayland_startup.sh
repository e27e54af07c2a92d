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
# True once the protocol log has COUNT lines (1 by default) matching PATTERN.
logged() {  # PATTERN [COUNT]
  [ "$(grep -cE "$1" "$log" || true)" -ge "${2:-1}" ]
}
# Waits until it has, else fails with the program's own messages.
expect_logged() {  # PATTERN WHAT [COUNT]
  await "$2" "$app_pid" logged "$1" "${3:-1}" || { echo "FAIL: $2" >&2; grep -v '^\[' "$log" >&2; exit 1; }
}
expect_logged "xdg_toplevel@[0-9]+\.set_title\(\"$(sed 's/[().]/\\&/g' <<<"$title")\"\)" 'window title'
expect_logged 'xdg_toplevel@[0-9]+\.set_app_id\("io\.github\.osago2006\.calculator"\)' 'desktop id'
expect_logged 'wl_keyboard@[0-9]+\.enter\(' 'keyboard focus'
echo "ok: the window came up and has the keys"
xdotool key Return
expect_logged 'set_parent\(xdg_toplevel@' 'dialog with a parent'
expect_logged 'set_title\("Выберите тип транспортного средства"\)' 'vehicle type dialog'
expect_logged 'wl_keyboard@[0-9]+\.enter\(' 'keyboard focus on the dialog' 2
xdotool key Return
expect_logged 'xdg_toplevel@[0-9]+\.destroy\(\)' 'dialog closed'
echo "ok: Return opened the vehicle type dialog, as the window's child, and Return closed it"
kill -0 "$app_pid" || { echo "FAIL: the program ended" >&2; exit 1; }
