#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The calculator started where no display can be opened: exactly one line on
# standard error and status 1 (Qt alone would abort with a core dump). An
# explicit QT_QPA_PLATFORM is left to Qt.
#   no_display.sh PROGRAM
set -uo pipefail
program=$1
message='Не удается открыть дисплей X11 (DISPLAY не задан или недоступен): calculator needs a graphical desktop.'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
failed=0

# An X display number with no server behind it.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

run() {  # NAME ENV-ARGS...: the program under `env -i` plus the given variables
  local name=$1; shift
  # The sanitizers' settings of a sanitizer build pass on.
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "$@" timeout 5 "$program" \
    >"$work/out" 2>"$work/err"
  status=$?
}
refused() {  # NAME ENV-ARGS...
  local name=$1
  run "$@"
  if [ "$status" -eq 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$message" ] \
     && [ "$(wc -l <"$work/err")" -eq 1 ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: status $status, stderr:" >&2; cat "$work/err" >&2; failed=1
  fi
}

refused "no DISPLAY"
refused "empty DISPLAY" DISPLAY=
refused "DISPLAY without a server" DISPLAY=":$free"
refused "malformed DISPLAY" DISPLAY="no-such-display"
refused "WAYLAND_DISPLAY without a compositor" WAYLAND_DISPLAY=wayland-404
refused "both, neither answers" DISPLAY=":$free" WAYLAND_DISPLAY=wayland-404

# An explicit platform is Qt's to use: offscreen runs until it is stopped.
run "explicit offscreen" QT_QPA_PLATFORM=offscreen
if [ "$status" -eq 124 ] && ! grep -qF "$message" "$work/err"; then
  echo "ok: explicit offscreen runs"
else
  echo "FAIL: explicit offscreen: status $status, stderr:" >&2; cat "$work/err" >&2; failed=1
fi
run "explicit xcb" QT_QPA_PLATFORM=xcb DISPLAY=":$free"
if ! grep -qF "$message" "$work/err"; then
  echo "ok: explicit xcb is left to Qt (status $status)"
else
  echo "FAIL: explicit xcb was checked by the program" >&2; failed=1
fi
exit "$failed"
