#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Wayland client with libwayland's protocol log (WAYLAND_DEBUG) and checks
# what it asked of the compositor: every window besides the calculator window,
# each dialog, named the calculator window its parent (xdg_toplevel.set_parent),
# and there were at least COUNT dialogs of different titles.
#   wayland_parents.sh COUNT COMMAND [ARG...]    (under weston: run it through weston.sh)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 COUNT COMMAND [ARG...]" >&2; exit 2; }
count=$1
shift
main='Расчет тарифа по ОСАГО (2006г.)'
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Its stderr into the log; all but the protocol lines are shown after it ends.
status=0
WAYLAND_DEBUG=client "$@" 2>"$log" || status=$?
grep -v '^\[ *[0-9.]*\] ' "$log" >&2 || true
[ "$status" -eq 0 ] || exit "$status"

# One line a window, when it ends: its title, a tab, its parent's title ("-" for none).
windows=$(LC_ALL=C awk '
  # The window a request is made on, and the last window a line names.
  function on(s) { sub(/^.* -> xdg_toplevel@/, "", s); sub(/[^0-9].*/, "", s); return s }
  function id(s) { sub(/.*xdg_toplevel@/, "", s); sub(/[^0-9].*/, "", s); return s }
  function done(t) { if (t in title) { print title[t] "\t" (t in parent ? parent[t] : "-"); delete title[t]; delete parent[t] } }
  / -> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@/ { t = id($0); done(t); title[t] = "" }
  / -> xdg_toplevel@[0-9]+\.set_title\("/ {
    t = on($0); s = $0; sub(/^[^"]*"/, "", s); sub(/"\)$/, "", s); title[t] = s }
  / -> xdg_toplevel@[0-9]+\.set_parent\(/ {
    t = on($0); p = $0; sub(/.*set_parent\(/, "", p)
    if (p ~ /^xdg_toplevel@/) parent[t] = title[id(p)]; else delete parent[t] }
  / -> xdg_toplevel@[0-9]+\.destroy\(\)/ { done(on($0)) }
  END { for (t in title) done(t) }
' "$log")
[ -n "$windows" ] || { echo "FAIL: no xdg_toplevel in the protocol log" >&2; exit 1; }
failed=0
while IFS=$'\t' read -r title parent; do
  [ "$title" = "$main" ] && continue
  if [ "$parent" = "$main" ]; then echo "ok: \"$title\" has the parent \"$main\""
  else echo "FAIL: \"$title\" has the parent \"$parent\"" >&2; failed=1; fi
done <<<"$windows"
dialogs=$(grep -vc "^$main	" <<<"$windows" || true)
distinct=$(grep -v "^$main	" <<<"$windows" | cut -f1 | sort -u | wc -l)
echo "$dialogs dialogs, $distinct titles"
[ "$distinct" -ge "$count" ] || { echo "FAIL: fewer than $count dialogs of different titles" >&2; failed=1; }
exit "$failed"
