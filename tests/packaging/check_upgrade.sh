#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package keeps the administrator's territory file: made twice with cpack
# (the second time with a higher version) and installed with dpkg into a
# scratch root, the file replaced after the first install is still there after
# the upgrade and after a removal, the program's Towns still leads to it, and
# only a purge takes it away, as with every conffile. An upgrade from a package
# that kept the file in a plain Towns folder beside the program (made here with
# dpkg-deb) moves the file found there to /etc.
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

# An empty dpkg database in a scratch root; the dependencies are not there.
# The scratch root has no shell, so the package's scripts run outside it, on
# paths under DPKG_ROOT.
new_root() {
  root=$work/$1 admin=$work/$1/var/lib/dpkg
  mkdir -p "$admin/info" "$admin/updates"
  : >"$admin/status"
}
run_dpkg() {
  dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
    --log=/dev/null "$@" </dev/null \
    >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
}
installed() { dpkg-query --admindir="$admin" -W -f="\${$1}" osago2006 2>/dev/null || true; }
links_to_etc() { [ "$(readlink "$root$towns")" = "${conffile%/city.dat}" ]; }

# The administrator's own file (one record, "Своя"), written in place.
printf '\x04\xd1\xe2\xee\xff' >"$work/own.dat"
head -c 67 /dev/zero >>"$work/own.dat"
printf '\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\0\x40' >>"$work/own.dat"

new_root upgrade
run_dpkg -i "$old"
[ "$(installed Version)" = 1.0.0 ] || fail "version 1.0.0 is not installed"
grep -qF " $conffile " <<<"$(installed Conffiles) " || fail "$conffile is not a conffile of the package"
cmp -s "$root$conffile" "$build/bin/Towns/city.dat" || fail "the package's $conffile is not the example file"
links_to_etc || fail "$towns is not a link to ${conffile%/city.dat}"
cp "$work/own.dat" "$root$conffile"

run_dpkg -i "$new"
[ "$(installed Version)" = 1.0.1 ] || fail "the upgrade to 1.0.1 did not happen"
cmp -s "$root$conffile" "$work/own.dat" || fail "the upgrade replaced the administrator's $conffile"
links_to_etc || fail "after the upgrade $towns is no link to the file's folder"
[ -x "$root/usr/libexec/osago2006/osago2006" ] || fail "the upgrade left no program"

run_dpkg -r osago2006
[ ! -e "$root/usr/libexec/osago2006/osago2006" ] || fail "the removal left the program"
cmp -s "$root$conffile" "$work/own.dat" || fail "the removal took the administrator's $conffile"
run_dpkg --purge osago2006
[ ! -e "$root$conffile" ] || fail "the purge left $conffile"

# A package of the earlier layout: the file in a plain folder beside the program.
mkdir -p "$work/plain/DEBIAN" "$work/plain$towns"
cp "$build/bin/Towns/city.dat" "$work/plain$towns/city.dat"
printf 'Package: osago2006\nVersion: 0.9\nArchitecture: %s\nMaintainer: none <none@example.org>\nDescription: earlier layout\n' \
  "$(dpkg-deb -f "$old" Architecture)" >"$work/plain/DEBIAN/control"
dpkg-deb -b "$work/plain" "$work/plain.deb" >/dev/null

# Its file replaced by the administrator: moved to /etc and kept (dpkg asks; "keep" answered).
new_root from-plain-replaced
run_dpkg -i "$work/plain.deb"
cp "$work/own.dat" "$root$towns/city.dat"
run_dpkg --force-confold -i "$old"
cmp -s "$root$conffile" "$work/own.dat" || fail "the upgrade from a plain Towns folder lost the administrator's file"
links_to_etc || fail "after the upgrade from a plain Towns folder $towns is no link to /etc"
[ ! -e "$root$towns.dpkg-old" ] || fail "an empty Towns folder was kept as Towns.dpkg-old"

# Its example as shipped, and another file beside it: no question, the other file kept aside.
new_root from-plain-example
run_dpkg -i "$work/plain.deb"
echo notes >"$root$towns/notes.txt"
run_dpkg -i "$old"
cmp -s "$root$conffile" "$build/bin/Towns/city.dat" || fail "the upgrade from a plain Towns folder left no example in /etc"
links_to_etc || fail "after the upgrade from a plain Towns folder with another file $towns is no link to /etc"
[ "$(cat "$root$towns.dpkg-old/notes.txt" 2>/dev/null)" = notes ] || fail "the other file of the plain Towns folder was not kept"
[ "$status" -eq 0 ] && echo "the replaced territory file outlived the upgrades and the removal"
exit "$status"
