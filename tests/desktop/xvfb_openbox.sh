#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private Xvfb screen managed by openbox, as on a desktop
# with a window manager: frames, transient dialogs, placement. The command gets
# DISPLAY, XDG_RUNTIME_DIR and QT_QPA_PLATFORM=xcb; the screen and the manager
# end with it.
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
# A runtime folder of its own, for whatever the command or GTK puts there.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# The manager with its stock settings, none of the user's.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
await_window_manager "$wm_pid" || { echo "openbox did not start:" >&2; cat "$work/wm.log" >&2; exit 1; }
await_window_manager_answers "$wm_pid" || { echo "openbox does not answer:" >&2; cat "$work/wm.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
set +e
"$@"
