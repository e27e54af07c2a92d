#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A manual page renders without a single warning from man and groff, in a UTF-8
# and in a plain ASCII locale (a Russian page, which ASCII cannot show, only in
# UTF-8: --utf8-only), and man's index reads its NAME line.
#   check_manual_page.sh [--utf8-only] PAGE...
set -euo pipefail
status=0
locales="C.UTF-8 C"
if [ "${1:-}" = --utf8-only ]; then
  locales=C.UTF-8
  shift
fi
for page in "$@"; do
  for locale in $locales; do
    out=$(mktemp)
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$out") || {
      echo "$page: man failed under LC_ALL=$locale" >&2; status=1; }
    if [ -n "$warnings" ]; then
      printf '%s: warnings under LC_ALL=%s:\n%s\n' "$page" "$locale" "$warnings" >&2
      status=1
    fi
    [ -s "$out" ] || { echo "$page: rendered to nothing" >&2; status=1; }
    rm -f "$out"
  done
  lexgrog "$page" >/dev/null || { echo "$page: man cannot read its NAME line" >&2; status=1; }
done
exit "$status"
