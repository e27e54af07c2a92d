#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as on a desktop with a screen reader: a private D-Bus session,
# the accessibility (AT-SPI) bus started from it, and Qt told to serve it. Run
# it inside xvfb_openbox.sh. Exits 77, the test skipped, saying why, only when
# the accessibility bus cannot start; otherwise with the command's status.
#   atspi_session.sh COMMAND [ARG...]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
if [ -z "${OSAGO_ATSPI_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null \
    || { echo "SKIP: no dbus-run-session, so no AT-SPI bus" >&2; exit 77; }
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  set +e
  OSAGO_ATSPI_SESSION=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$0" "$@"
  exit $?
fi

# The bus launcher is started by D-Bus activation on the first question, which
# is answered once the accessibility bus takes clients.
if ! reply=$(timeout "$((desktop_patience + 5))" dbus-send --session --print-reply \
               --reply-timeout=$((desktop_patience * 1000)) --dest=org.a11y.Bus /org/a11y/bus \
               org.a11y.Bus.GetAddress 2>&1) || ! grep -q 'unix:' <<<"$reply"; then
  echo "SKIP: the AT-SPI bus did not start: $reply" >&2
  exit 77
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"
