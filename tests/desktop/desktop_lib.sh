# SPDX-License-Identifier: MIT
# Sourced by the desktop scripts: a private Xvfb screen, waits on the state a
# script needs (never on time alone) and the ending of the processes they
# start. Each wait is bounded generously, for a machine loaded with other
# builds and tests, and says what it waited for when the bound passes.

# Seconds that any one wait may take.
desktop_patience=60

# Starts Xvfb on a display number it picks itself (-displayfd: no two screens
# on this machine can take the same one), logging to WORK/xvfb.log, with any
# further Xvfb arguments; sets xvfb_pid and exports DISPLAY once the server
# takes clients. The server does not reset when its last client leaves, so a
# client that starts while a probe such as xwininfo ends finds it as it was.
# The screen is 1024x768 unless OSAGO_XVFB_SCREEN gives another size (WxH).
# Exits 1 when the screen does not come up.
start_private_xvfb() {  # WORK [XVFB-ARG...]
  local work=$1 number=
  shift
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -noreset -screen 0 "${OSAGO_XVFB_SCREEN:-1024x768}x24" -nolisten tcp "$@" \
    3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the number once it listens; the pipe ends empty when it fails.
  read -r -t "$desktop_patience" number <"$work/displayfd" || true
  if [ -z "$number" ]; then
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not write its display number within $desktop_patience s:" >&2
    else
      echo "Xvfb ended before it took clients:" >&2
    fi
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$number"
}

# Runs COMMAND every tenth of a second until it succeeds: WHAT has come.
# Returns 1, saying so, when process PID (none when empty) ends first or after
# $desktop_patience s.
await() {  # WHAT PID COMMAND [ARG...]
  local what=$1 pid=$2 deadline=$((SECONDS + desktop_patience))
  shift 2
  until "$@"; do
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the process $pid ended before $what" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "no $what within $desktop_patience s" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Waits until a window manager manages the screen: the root names its check
# window (_NET_SUPPORTING_WM_CHECK), which openbox sets once it has taken the
# screen. Follows the root's properties as they change (xprop -spy) rather
# than asking again and again. PID is the manager's. Returns 1, saying so, when
# it ends first or after $desktop_patience s.
await_window_manager() {  # PID
  local pid=$1 deadline=$((SECONDS + desktop_patience)) line fd spy outcome=late
  exec {fd}< <(exec xprop -root -spy 2>&1)
  spy=$!
  while [ "$SECONDS" -lt "$deadline" ]; do
    if IFS= read -r -t 1 -u "$fd" line; then
      [[ $line == "_NET_SUPPORTING_WM_CHECK(WINDOW): window id"* ]] && { outcome=managed; break; }
    elif [ $? -le 128 ]; then
      outcome=unfollowed
      break
    elif ! kill -0 "$pid" 2>/dev/null; then
      outcome=ended
      break
    fi
  done
  kill "$spy" 2>/dev/null || true
  exec {fd}<&-
  wait "$spy" 2>/dev/null || true
  case $outcome in
    managed) return 0 ;;
    unfollowed) echo "xprop could not follow the root window: $line" >&2 ;;
    ended) echo "the window manager ended before it managed the screen" >&2 ;;
    late) echo "no window manager on the screen within $desktop_patience s" >&2 ;;
  esac
  return 1
}

# Waits until the window manager handles requests: openbox names its check
# window while it is still starting, and an event it reads in that time (a
# window's map request) can stay in its queue, unhandled, until more input
# comes. A switch to the second desktop and back, asked for again and again
# (each ask is new input that wakes it) until seen done, shows it handles
# what comes. PID is the manager's. Returns 1, saying so, when it ends first
# or after $desktop_patience s.
await_window_manager_answers() {  # PID
  local pid=$1 deadline=$((SECONDS + desktop_patience)) want
  for want in 1 0; do
    until xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | grep -qx "_NET_CURRENT_DESKTOP(CARDINAL) = $want"; do
      if ! kill -0 "$pid" 2>/dev/null; then
        echo "the window manager ended before it switched to desktop $want" >&2
        return 1
      fi
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "the window manager did not switch to desktop $want within $desktop_patience s" >&2
        return 1
      fi
      xdotool set_desktop "$want" 2>/dev/null || true
      sleep 0.1
    done
  done
}

# The id of a viewable window titled TITLE (WM_NAME), in `window`; false while
# there is none.
find_viewable_window() {  # TITLE
  window=$(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" \
             | awk '{print $1}' | head -n1 || true)
  [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' \
    || { window=; return 1; }
}

# Ends the process PID (if any) and waits for it.
end_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  # One that does not end on the signal within 10 s (a compositor stuck on its
  # own display) is killed, so that a finished test never waits on it.
  (sleep 10; kill -KILL "$1" 2>/dev/null) </dev/null >/dev/null 2>&1 &
  local killer=$!
  wait "$1" 2>/dev/null || true
  kill "$killer" 2>/dev/null || true
  wait "$killer" 2>/dev/null || true
}
