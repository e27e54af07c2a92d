#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as a Wayland client of weston: weston's X11 back end draws its
# output into a window of a private Xvfb screen and takes the keys that XTEST
# (xdotool key, without --window) sends to that screen; the headless back end
# has no seat and takes no keys. The command gets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR, QT_QPA_PLATFORM=wayland, and DISPLAY for xdotool only; weston
# and the screen end with it.
#   weston.sh COMMAND [ARG...]     exits with the command's status
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
work=$(mktemp -d)
xvfb_pid=; weston_pid=
cleanup() {
  local status=$?
  end_process "$weston_pid"
  end_process "$xvfb_pid"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

start_private_xvfb "$work"

# A runtime folder and socket of its own, and none of the user's settings: no
# screen lock or blanking when idle, no panel, no on-screen keyboard, and no
# animations, which hold the keys back from the window under a closed dialog for
# a second. Pixman draws without any GL of the X server.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-osago
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
INI
XDG_CONFIG_HOME="$work/config" weston --backend=x11-backend.so --use-pixman \
  --config="$work/weston.ini" --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
# Ready once its socket takes clients and its output window is on the screen.
weston_ready() {
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] \
    && xwininfo -root -tree 2>/dev/null | grep -q 'Weston Compositor'
}
await "weston's socket and output window" "$weston_pid" weston_ready \
  || { echo "weston did not start:" >&2; cat "$work/weston.log" >&2; exit 1; }

export QT_QPA_PLATFORM=wayland
# Under AddressSanitizer, leak stacks in full: Mesa's driver, which Qt's probe for
# GL loads and unloads, leaves frames of no module that the short stacks end in.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
set +e
"$@"
