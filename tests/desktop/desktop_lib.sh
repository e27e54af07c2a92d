# SPDX-License-Identifier: MIT
# Sourced by the desktop scripts: a private Xvfb screen and the ending of the
# processes they start.

# Starts Xvfb on a display number it picks itself, logging to WORK/xvfb.log;
# sets xvfb_pid and exports DISPLAY. Exits 1 when the screen does not come up.
# The screen is 1024x768 unless OSAGO_XVFB_SCREEN gives another size (WxH).
start_private_xvfb() {
  local work=$1
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${OSAGO_XVFB_SCREEN:-1024x768}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Ends the process PID (if any) and waits for it.
end_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
