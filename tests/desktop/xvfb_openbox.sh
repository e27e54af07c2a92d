#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private Xvfb screen managed by openbox, as on a desktop
# with a window manager: frames, transient dialogs, placement. The command gets
# DISPLAY and QT_QPA_PLATFORM=xcb; the screen and the manager end with it.
#   xvfb_openbox.sh COMMAND [ARG...]     exits with the command's status
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
work=$(mktemp -d)
xvfb_pid=; wm_pid=
cleanup() {
  local status=$?
  end_process "$wm_pid"
  end_process "$xvfb_pid"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

start_private_xvfb "$work"
unset WAYLAND_DISPLAY

# The manager with its stock settings, none of the user's.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
  || { echo "openbox did not start:" >&2; cat "$work/wm.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
set +e
"$@"
