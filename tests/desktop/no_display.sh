#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The calculator started where its window cannot be opened: exactly one Russian
# line on standard error naming what is missing and status 1, at once where
# nobody takes the connection, after a line saying it waits where a server
# takes it and never answers (Qt alone would abort with a core dump or wait for
# ever). A server that answers late is waited for, under load too; a silent bus
# is left out; Qt's arguments are read as Qt reads them; a thread that cannot
# start and an X server resetting at the start give no hang and no core. A
# platform other than X11 or Wayland is left to Qt.
#   no_display.sh PROGRAM SHORT-WAIT-PROGRAM SILENT-SERVER QTPATHS NO-THREADS-LIBRARY
#                 SLOW-WRITES-LIBRARY
# SHORT-WAIT-PROGRAM gives up on a silent server after 10 s instead of 30.
set -uo pipefail
program=$1 short=$2 silent_server=$3 no_threads=$5 slow_writes=$6
plugin_dir=$("$4" --query QT_INSTALL_PLUGINS)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -c 0
failed=0
# Every wait is on a state, bounded generously: a loaded machine is slow, not broken.
patience=60
within() {  # COMMAND [ARG...]: true once it holds, false after $patience s
  local deadline=$((SECONDS + patience))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

prefix='Не удается открыть окно программы: '
no_x='нет дисплея X11 (DISPLAY не задан или недоступен)'
no_compositor='нет композитора Wayland (WAYLAND_DISPLAY не задан или недоступен)'
no_plugin='у Qt нет модуля платформы Wayland (пакет qt6-wayland)'
only_x="$prefix$no_x."
waiting() {  # WHAT [LIMIT]: the line after 3 s of waiting, by default the short program's
  echo "Ожидание до ${2:-10} с: медленно отвечает $1."
}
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

serve() {  # VARIABLE KIND ARG...: a silent (or slow) server in the background, its number or path
  local variable=$1; shift
  "$silent_server" "$@" >"$work/$variable" &
  pids+=($!)
  within test -s "$work/$variable" || { echo "FAIL: the silent $1 server did not start" >&2; exit 1; }
  printf -v "$variable" '%s' "$(head -n1 "$work/$variable")"
}
serve silent_unix x11 "$((free + 1))"
serve silent_tcp tcp 40
serve silent_wl unix "$work/wayland-silent"
serve silent_bus unix "$work/bus-silent"

# Some of the cases run on one processor kept busy by three loops.
cpu=$(taskset -cp $$ 2>/dev/null | sed 's/.*: //; s/[,-].*//')
load=()
if [ -n "$cpu" ]; then
  for _ in 1 2 3; do taskset -c "$cpu" sh -c 'while :; do :; done' & pids+=($!); done
  load=(taskset -c "$cpu")
fi

xvfb() {  # VARIABLE [-l|-n]: a live X server of its own, its display number; -l: on the busy
  # processor; -n: no reset when its last client leaves (the windows are looked for there)
  local wrap=() steady=()
  [ "${2:-}" = -l ] && wrap=("${load[@]}")
  [ "${2:-}" = -n ] && steady=(-noreset)
  exec 3>"$work/display-$1"
  "${wrap[@]}" Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp "${steady[@]}" \
    >"$work/xvfb-$1.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  within test -s "$work/display-$1" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
  printf -v "$1" '%s' "$(head -n1 "$work/display-$1")"
}
# A live X server that lets in only those with its cookie: its number.
cookie_server() {
  local n pid
  for n in $(seq $((free + 50)) $((free + 99))); do
    { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
    xauth -q -f "$work/cookie" add ":$n" . "$(mcookie)" 2>/dev/null || return
    Xvfb ":$n" -auth "$work/cookie" -nolisten tcp -screen 0 320x240x24 >"$work/xvfb-cookie.log" 2>&1 &
    pid=$!
    within sh -c '[ -S "$1" ] || ! kill -0 "$2" 2>/dev/null' - "/tmp/.X11-unix/X$n" "$pid"
    # The number is ours only where our server holds its lock: another run of
    # this test may have taken it a moment before, and its socket is then there.
    if kill -0 "$pid" 2>/dev/null && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
      pids+=("$pid"); cookie_x=$n; return
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
live= resetting= cookie_x=
if command -v Xvfb >/dev/null; then
  xvfb live -n
  xvfb resetting -l  # slow to reset, as under load
  command -v xauth >/dev/null && command -v mcookie >/dev/null && cookie_server
  # Answer through the live server, 5 s after their first connection.
  if [ -n "$live" ]; then
    serve slow_x slow "$((free + 20))" 5000 "/tmp/.X11-unix/X$live"
    serve slow_loaded_x slow "$((free + 30))" 5000 "/tmp/.X11-unix/X$live"
    serve once_x once "$((free + 40))" "/tmp/.X11-unix/X$live"
    serve once_late_x once "$((free + 41))" "/tmp/.X11-unix/X$live" 100
  fi
fi

window_check=
command -v xdotool >/dev/null && window_check=1

sanitized=
# grep reads the whole list: one that stopped at the first match (-q) would
# leave ldd writing into a closed pipe, and under pipefail its SIGPIPE would
# make a sanitizer build look like a plain one.
if ldd "$program" 2>/dev/null | grep -E 'lib(asan|tsan|ubsan)' >/dev/null; then sanitized=1; fi

cases=()
start() {  # NAME LIMIT [-s] [-l] VARIABLES... [-- ARGS...]: the program under `env -i`
  # -s: the program that waits 10 s, -l: on the busy processor
  local name=$1 limit=$2 id=${#cases[@]} vars=() run=$program wrap=(); shift 2
  cases+=("$name")
  [ "${1:-}" = -s ] && { run=$short; shift; }
  [ "${1:-}" = -l ] && { wrap=("${load[@]}"); shift; }
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  # The sanitizers' settings of a sanitizer build pass on.
  "${wrap[@]}" env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "${vars[@]}" timeout "$limit" "$run" "$@" \
    >"$work/out$id" 2>"$work/err$id" &
  echo $! >"$work/pid$id"
}
refused() {  # NAME MESSAGE [-s] [-l] VARIABLES... [-- ARGS...]: MESSAGE alone, status 1, within 60 s
  local name=$1 message=$2; shift 2
  printf '%s\n' "$message" >"$work/want${#cases[@]}"
  echo exact >"$work/mode${#cases[@]}"
  start "$name" "$patience" "$@"
}
refused_like() {  # NAME PATTERN [-s] ...: one line matching the extended PATTERN, status 1
  local name=$1 pattern=$2; shift 2
  printf '%s\n' "$pattern" >"$work/want${#cases[@]}"
  echo like >"$work/mode${#cases[@]}"
  start "$name" "$patience" "$@"
}
runs() {  # NAME VARIABLES... [-- ARGS...]: still running when stopped after 2 s, no such line
  local name=$1; shift
  : >"$work/want${#cases[@]}"
  echo runs >"$work/mode${#cases[@]}"
  start "$name" 2 "$@"
}
# A case's window on the live server: the program's own (timeout's child) and viewable.
shown() {  # ID
  local pid children
  pid=$(cat "$work/pid$1")
  kill -0 "$pid" 2>/dev/null || return 0  # over: its status tells
  children=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null)
  [ -n "$children" ] && cmp -s "$work/err$1" "$work/want$1" \
    && DISPLAY=":$live" xdotool search --onlyvisible --pid "${children%% *}" >/dev/null 2>&1 \
    || return 1
  : >"$work/shown$1"
}
# Once the window is up with LINES said, the case ends as at its limit (timeout
# takes SIGALRM for its own alarm: status 124), rather than waiting it out.
end_when_shown() {  # ID
  within shown "$1" && [ -e "$work/shown$1" ] && kill -ALRM "$(cat "$work/pid$1")" 2>/dev/null
}
runs_saying() {  # NAME LIMIT LINES [-s] ...: LINES alone on stderr and its window up on the
  # live server within LIMIT s, still running then (without xdotool: after LIMIT s)
  local name=$1 limit=$2 lines=$3 id=${#cases[@]}; shift 3
  printf '%s\n' "$lines" >"$work/want$id"
  echo saying >"$work/mode$id"
  start "$name" "$limit" "$@"
  if [ -n "$window_check" ]; then
    end_when_shown "$id" &
    pids+=($!)
  else
    : >"$work/shown$id"
  fi
}

refused "no DISPLAY" "$only_x"
refused "empty DISPLAY" "$only_x" DISPLAY=
refused "DISPLAY without a server" "$only_x" DISPLAY=":$free"
refused "malformed DISPLAY" "$only_x" DISPLAY="no-such-display"
refused "X server that never answers" "$(waiting "дисплей X11 «:$silent_unix»")
$only_x" -s DISPLAY=":$silent_unix"
refused "X server over TCP that never answers" "$(waiting "дисплей X11 «127.0.0.1:$silent_tcp»")
$only_x" -s DISPLAY="127.0.0.1:$silent_tcp"
refused "WAYLAND_DISPLAY without a compositor" "$wayland_then_x" WAYLAND_DISPLAY=wayland-404
refused "both, neither answers" "$wayland_then_x" DISPLAY=":$free" WAYLAND_DISPLAY=wayland-404
refused "a Wayland session without WAYLAND_DISPLAY" "$wayland_then_x" XDG_SESSION_TYPE=wayland
refused "compositor that never answers" "$(waiting "композитор Wayland «$work/wayland-silent»")
$silent_wayland" -s WAYLAND_DISPLAY=wayland-silent
refused "explicit xcb without a server" "$only_x" QT_QPA_PLATFORM=xcb DISPLAY=":$free"
refused "explicit xcb, server never answers" "$(waiting "дисплей X11 «:$silent_unix»")
$only_x" -s QT_QPA_PLATFORM=xcb DISPLAY=":$silent_unix"
refused "X server that never answers, under load" "$(waiting "дисплей X11 «:$silent_unix»")
$only_x" -s -l DISPLAY=":$silent_unix"
refused "explicit wayland without a compositor" "$only_wayland" QT_QPA_PLATFORM=wayland \
  DISPLAY=":$free"
# Qt's own -platform outweighs QT_QPA_PLATFORM; of two the last counts, in
# either dash form; so does the last -display.
refused "-platform xcb without a server" "$only_x" QT_QPA_PLATFORM=offscreen DISPLAY=":$free" \
  -- -platform xcb
refused "-platform offscreen -platform xcb without a display" "$only_x" \
  -- -platform offscreen --platform xcb
refused_like "an unknown platform" \
  "^${prefix}у Qt нет модуля платформы «garbage»; есть модули платформ: ([a-z0-9-]+, )*xcb(, [a-z0-9-]+)*[.]\$" \
  QT_QPA_PLATFORM=garbage
refused_like "no platform named" "^${prefix}не задана платформа Qt .*; есть модули платформ: .*xcb.*[.]\$" \
  DISPLAY=":$free" -- -platform ";"
# An explicit platform other than X11 or Wayland is Qt's to use.
runs "explicit offscreen" QT_QPA_PLATFORM=offscreen
runs "offscreen after xcb without a server" "QT_QPA_PLATFORM=xcb;offscreen" DISPLAY=":$free"
runs "-platform xcb -platform offscreen" -- -platform xcb -platform offscreen
if [ -n "$live" ]; then
  refused "a screen the server does not have" "$only_x" DISPLAY=":$live.7"
  runs "a screen the server has" DISPLAY=":$live.0"
  runs "--display without DISPLAY" -- --display ":$live"
  runs "-display outweighs DISPLAY" DISPLAY=":$free" -- -display ":$live"
  refused "the last -display counts" "$(waiting "дисплей X11 «:$silent_unix»")
$only_x" -s -- -display ":$live" -display ":$silent_unix"
  runs_saying "X server that answers after 5 s" 30 "$(waiting "дисплей X11 «:$slow_x»" 30)" \
    DISPLAY=":$slow_x"
  runs_saying "X server that answers after 5 s, under load" 30 \
    "$(waiting "дисплей X11 «:$slow_loaded_x»" 30)" -l DISPLAY=":$slow_loaded_x"
  runs_saying "a silent session bus is left out" 40 "$(waiting "шина сеанса D-Bus")
Шина сеанса D-Bus не ответила за 10 с: программа работает без нее, без специальных возможностей." \
    -s DISPLAY=":$live" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus-silent"
  runs_saying "a silent accessibility bus is left out" 40 "$(waiting "шина специальных возможностей AT-SPI")
Шина специальных возможностей AT-SPI не ответила за 10 с: программа работает без специальных возможностей." \
    -s DISPLAY=":$live" AT_SPI_BUS_ADDRESS="unix:abstract=$work/nothing;unix:path=$work/bus-silent"
  if [ -n "$cookie_x" ]; then
    # The check sends the cookie of the authority file, as libxcb does.
    runs "a server that wants a cookie, with it" XAUTHORITY="$work/cookie" DISPLAY=":$cookie_x"
    refused "a server that wants a cookie, without it" "$only_x" DISPLAY=":$cookie_x"
  else
    echo "skipped: a server that wants a cookie (xauth or mcookie is not installed)"
  fi
  # The check's connection is answered, Qt's own is closed: Qt gives up.
  refused "the server closes Qt's connection" "$only_x" DISPLAY=":$once_x"
  # Closed after Qt found it open, before Qt's first write: the write fails, and
  # must not kill the program.
  if [ -z "$sanitized" ]; then
    refused "the server closes Qt's connection as Qt writes" "$only_x" \
      DISPLAY=":$once_late_x" LD_PRELOAD="$slow_writes"
  else
    echo "skipped: the server closes Qt's connection as Qt writes (a sanitizer build)"
  fi
  thread_line="${prefix}система не дает запустить поток (исчерпан предел числа процессов, ulimit -u)."
  if [ -z "$sanitized" ]; then
    refused "no thread can be started" "$thread_line" DISPLAY=":$live" LD_PRELOAD="$no_threads"
  else
    echo "skipped: no thread can be started (a sanitizer build)"
  fi
else
  echo "skipped: the cases with a live server (Xvfb is not installed)"
fi

# Started right after another client left, while the X server resets (as it
# does when its last client leaves, here each start before): it opens all the
# same, each time.
reset_race() {
  local i status
  for i in $(seq 12); do
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" DISPLAY=":$resetting" \
      ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} \
      timeout 1 "$program" >"$work/race.out" 2>"$work/race.err"
    status=$?
    if [ "$status" -ne 124 ] || grep -qF "$prefix" "$work/race.err"; then
      echo "FAIL: start $i right after another client left: status $status, stderr:" >&2
      cat "$work/race.err" >&2
      return 1
    fi
  done
  echo "ok: 12 starts right after another client left"
}
race=
if [ -n "$resetting" ]; then
  reset_race &
  race=$!
else
  echo "skipped: the starts while the server resets (Xvfb is not installed)"
fi

for id in "${!cases[@]}"; do
  { wait "$(cat "$work/pid$id")"; } 2>/dev/null  # no job notices of a crash
  status=$?
  name=${cases[$id]}
  case $(cat "$work/mode$id") in
    exact) [ "$status" -eq 1 ] && [ ! -s "$work/out$id" ] && cmp -s "$work/err$id" "$work/want$id" ;;
    like) [ "$status" -eq 1 ] && [ ! -s "$work/out$id" ] && [ "$(wc -l <"$work/err$id")" -eq 1 ] \
      && grep -qE -f "$work/want$id" "$work/err$id" ;;
    runs) [ "$status" -eq 124 ] && ! grep -qF "$prefix" "$work/err$id" ;;
    saying) [ "$status" -eq 124 ] && cmp -s "$work/err$id" "$work/want$id" && [ -e "$work/shown$id" ] ;;
  esac
  if [ $? -eq 0 ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: status $status, stderr:" >&2; cat "$work/err$id" >&2; failed=1
  fi
done
if [ -n "$race" ] && ! wait "$race"; then failed=1; fi
exit "$failed"
