#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package keeps the administrator's territory file: made twice with cpack
# (the second time with a higher version) and installed with dpkg into a
# scratch root, the file replaced after the first install is still there after
# the upgrade and after a removal, the program's Towns still leads to it, and
# only a purge takes it away, as with every conffile.
#   [CPACK=cpack] check_upgrade.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
conffile=/etc/osago2006/Towns/city.dat towns=/usr/libexec/osago2006/Towns
rm -rf "$work"
mkdir -p "$work"
status=0
fail() { echo "$*" >&2; status=1; }

# Prints the path of the package of version $1.
make_package() {
  local out=$work/$1
  "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$out" \
    -D CPACK_PACKAGE_VERSION="$1" >"$work/cpack-$1.log" 2>&1 || {
    cat "$work/cpack-$1.log" >&2; exit 1; }
  local debs=("$out"/osago2006_"$1"_*.deb)
  [ -f "${debs[0]}" ] || { echo "cpack made no package of version $1" >&2; exit 1; }
  echo "${debs[0]}"
}
old=$(make_package 1.0.0)
new=$(make_package 1.0.1)

# An empty dpkg database in the scratch root; the dependencies are not there.
root=$work/root admin=$work/root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
run_dpkg() {
  dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@" </dev/null \
    >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
}
installed() { dpkg-query --admindir="$admin" -W -f="\${$1}" osago2006 2>/dev/null || true; }

run_dpkg -i "$old"
[ "$(installed Version)" = 1.0.0 ] || fail "version 1.0.0 is not installed"
grep -qF " $conffile " <<<"$(installed Conffiles) " || fail "$conffile is not a conffile of the package"
cmp -s "$root$conffile" "$build/bin/Towns/city.dat" || fail "the package's $conffile is not the example file"
[ "$(readlink "$root$towns")" = "${conffile%/city.dat}" ] || fail "$towns is not a link to ${conffile%/city.dat}"

# The administrator's own file (one record, "Своя"), written in place.
printf '\x04\xd1\xe2\xee\xff' >"$work/own.dat"
head -c 67 /dev/zero >>"$work/own.dat"
printf '\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\0\x40' >>"$work/own.dat"
cp "$work/own.dat" "$root$conffile"

run_dpkg -i "$new"
[ "$(installed Version)" = 1.0.1 ] || fail "the upgrade to 1.0.1 did not happen"
cmp -s "$root$conffile" "$work/own.dat" || fail "the upgrade replaced the administrator's $conffile"
[ "$(readlink "$root$towns")" = "${conffile%/city.dat}" ] || fail "after the upgrade $towns is no link to the file's folder"
[ -x "$root/usr/libexec/osago2006/osago2006" ] || fail "the upgrade left no program"

run_dpkg -r osago2006
[ ! -e "$root/usr/libexec/osago2006/osago2006" ] || fail "the removal left the program"
cmp -s "$root$conffile" "$work/own.dat" || fail "the removal took the administrator's $conffile"
run_dpkg --purge osago2006
[ ! -e "$root$conffile" ] || fail "the purge left $conffile"
[ "$status" -eq 0 ] && echo "the replaced territory file outlived the upgrade and the removal"
exit "$status"
