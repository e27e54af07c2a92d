#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# citydat's manual page names everything its --help names: each command with its
# arguments, and every option-like word (--help, -inf, ...).
#   check_citydat_manual.sh CITYDAT PAGE
set -euo pipefail
citydat=$1 page=$2
help=$("$citydat" --help)
# The page's text without the markup: roff escapes for '-' and fonts dropped.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\%//g' -e 's/\\&//g' "$page" | tr -s ' \t\n' ' ')
missing=0
want() {
  grep -qF -- "$1" <<<"$text" || { echo "the page does not name '$1', which --help names" >&2; missing=1; }
}
# Usage lines: "  citydat COMMAND ARG...   what it does"; the arguments end at a double blank.
usage=$(grep -E '^  citydat ' <<<"$help" | sed -E 's/^  citydat //; s/  .*//')
[ -n "$usage" ] || { echo "--help shows no usage line" >&2; exit 1; }
while read -r -a words; do
  for word in "${words[@]}"; do want "$word"; done
done <<<"$usage"
for word in $(grep -oE '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' <<<"$help" | sed -E 's/^[^-]*//' | sort -u); do
  want "$word"
done
exit "$missing"
