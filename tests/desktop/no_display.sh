#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The calculator started where its window cannot be opened: exactly one Russian
# line on standard error naming what is missing and status 1, within a few
# seconds also when a server accepts the connection and never answers (Qt alone
# would abort with a core dump or wait for ever). A platform other than X11 or
# Wayland is left to Qt.
#   no_display.sh PROGRAM SILENT-SERVER QTPATHS
set -uo pipefail
program=$1 silent_server=$2
plugin_dir=$("$3" --query QT_INSTALL_PLUGINS)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -c 0
failed=0

prefix='Не удается открыть окно программы: '
no_x='нет дисплея X11 (DISPLAY не задан или недоступен)'
no_compositor='нет композитора Wayland (WAYLAND_DISPLAY не задан или недоступен)'
no_plugin='у Qt нет модуля платформы Wayland (пакет qt6-wayland)'
only_x="$prefix$no_x."
# Qt tries Wayland first where WAYLAND_DISPLAY is set, then X11. Without its
# Wayland plugin it goes straight on to X11.
if compgen -G "$plugin_dir/platforms/*qwayland*" >/dev/null; then
  wayland_then_x="$prefix$no_compositor; $no_x."
  silent_wayland="$prefix$no_compositor."  # Qt would wait there for ever
  only_wayland="$prefix$no_compositor."
else
  wayland_then_x="$prefix$no_compositor; $no_plugin; $no_x."
  silent_wayland=$wayland_then_x
  only_wayland="$prefix$no_compositor; $no_plugin."
fi

# An X display number with no server behind it.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

serve() {  # VARIABLE KIND ARG: a silent server in the background, its number or path
  "$silent_server" "$2" "$3" >"$work/$1" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/$1" ] && break; sleep 0.1; done
  [ -s "$work/$1" ] || { echo "FAIL: the silent $2 server did not start" >&2; exit 1; }
  printf -v "$1" '%s' "$(head -n1 "$work/$1")"
}
serve silent_unix x11 "$((free + 1))"
serve silent_tcp tcp 40
serve silent_wl unix "$work/wayland-silent"

# A live X server for a screen number it does not have.
live=
if command -v Xvfb >/dev/null; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  live=$(head -n1 "$work/display")
fi

cases=()
start() {  # NAME LIMIT VARIABLES... [-- ARGS...]: the program under `env -i`
  local name=$1 limit=$2 id=${#cases[@]} vars=(); shift 2
  cases+=("$name")
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  # The sanitizers' settings of a sanitizer build pass on.
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "${vars[@]}" timeout "$limit" "$program" "$@" \
    >"$work/out$id" 2>"$work/err$id" &
  echo $! >"$work/pid$id"
}
refused() {  # NAME MESSAGE VARIABLES... [-- ARGS...]: one line, status 1, well before 8 s
  local name=$1 message=$2; shift 2
  printf '%s\n' "$message" >"$work/want${#cases[@]}"
  start "$name" 8 "$@"
}
runs() {  # NAME VARIABLES... [-- ARGS...]: still running when stopped after 2 s, no such line
  local name=$1; shift
  : >"$work/want${#cases[@]}"
  start "$name" 2 "$@"
}

refused "no DISPLAY" "$only_x"
refused "empty DISPLAY" "$only_x" DISPLAY=
refused "DISPLAY without a server" "$only_x" DISPLAY=":$free"
refused "malformed DISPLAY" "$only_x" DISPLAY="no-such-display"
refused "X server that never answers" "$only_x" DISPLAY=":$silent_unix"
refused "X server over TCP that never answers" "$only_x" DISPLAY="127.0.0.1:$silent_tcp"
refused "WAYLAND_DISPLAY without a compositor" "$wayland_then_x" WAYLAND_DISPLAY=wayland-404
refused "both, neither answers" "$wayland_then_x" DISPLAY=":$free" WAYLAND_DISPLAY=wayland-404
refused "a Wayland session without WAYLAND_DISPLAY" "$wayland_then_x" XDG_SESSION_TYPE=wayland
refused "compositor that never answers" "$silent_wayland" WAYLAND_DISPLAY=wayland-silent
refused "explicit xcb without a server" "$only_x" QT_QPA_PLATFORM=xcb DISPLAY=":$free"
refused "explicit xcb, server never answers" "$only_x" QT_QPA_PLATFORM=xcb \
  DISPLAY=":$silent_unix"
refused "explicit wayland without a compositor" "$only_wayland" QT_QPA_PLATFORM=wayland \
  DISPLAY=":$free"
# Qt's own -platform outweighs QT_QPA_PLATFORM.
refused "-platform xcb without a server" "$only_x" QT_QPA_PLATFORM=offscreen DISPLAY=":$free" \
  -- -platform xcb
# An explicit platform other than X11 or Wayland is Qt's to use.
runs "explicit offscreen" QT_QPA_PLATFORM=offscreen
runs "offscreen after xcb without a server" "QT_QPA_PLATFORM=xcb;offscreen" DISPLAY=":$free"
if [ -n "$live" ]; then
  refused "a screen the server does not have" "$only_x" DISPLAY=":$live.7"
  runs "a screen the server has" DISPLAY=":$live.0"
else
  echo "skipped: the screen numbers (Xvfb is not installed)"
fi

for id in "${!cases[@]}"; do
  { wait "$(cat "$work/pid$id")"; } 2>/dev/null  # no job notices of a crash
  status=$?
  name=${cases[$id]}
  if [ -s "$work/want$id" ]; then
    if [ "$status" -eq 1 ] && [ ! -s "$work/out$id" ] && cmp -s "$work/err$id" "$work/want$id"; then
      echo "ok: $name"
    else
      echo "FAIL: $name: status $status, stderr:" >&2; cat "$work/err$id" >&2; failed=1
    fi
  elif [ "$status" -eq 124 ] && ! grep -qF "$prefix" "$work/err$id"; then
    echo "ok: $name runs"
  else
    echo "FAIL: $name: status $status, stderr:" >&2; cat "$work/err$id" >&2; failed=1
  fi
done
exit "$failed"
