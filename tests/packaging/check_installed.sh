#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop and a
# Debian system look for: every file in its place, the desktop entry and the
# AppStream metadata valid and named after the program's id, the window class
# the entry announces, the manual pages, and Debian's copyright and changelog;
# then installs under the prefix /usr, as a packager does into DESTDIR, where
# the territory file is configuration in /etc that a second install keeps.
#   [CMAKE=cmake] check_installed.sh BUILD_DIR APP_ID STAGE_DIR
set -euo pipefail
build=$1 id=$2 stage=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$stage"
"${CMAKE:-cmake}" --install "$build" --prefix "$stage/usr" >/dev/null
cd "$stage/usr"
status=0
fail() { echo "$*" >&2; status=1; }

for file in bin/citydat libexec/osago2006/osago2006 libexec/osago2006/Towns/city.dat \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    share/man/man1/osago2006.1.gz share/man/man1/citydat.1.gz share/man/ru/man1/osago2006.1.gz \
    share/doc/osago2006/copyright share/doc/osago2006/changelog.gz \
    share/icons/hicolor/48x48/apps/osago2006.png share/icons/hicolor/scalable/apps/osago2006.svg; do
  [ -f "$file" ] || fail "not installed: $file"
done
[ "$(readlink bin/osago2006)" = ../libexec/osago2006/osago2006 ] || fail "bin/osago2006 is not the link to the program"
[ -x bin/osago2006 ] && [ -x bin/citydat ] || fail "a program is not executable"
[ "$status" -eq 0 ] || exit 1

desktop=share/applications/$id.desktop metainfo=share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net "$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$metainfo" >&2 || true; fail "appstreamcli refuses $metainfo"; }
# The tree check also matches the file name against the id and finds the launchable.
appstreamcli validate-tree --no-net "$stage/usr" >/dev/null || {
  appstreamcli validate-tree --no-net "$stage/usr" >&2 || true; fail "appstreamcli refuses the installed tree"; }

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")" = "$id" ] || fail "the metadata's id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata does not launch $id.desktop"
exec_program=$(entry Exec | cut -d' ' -f1)
[ -x "bin/$exec_program" ] || fail "Exec names '$exec_program', which is not in bin/"
# Qt names the X window class after the executable the program runs as.
[ "$(entry StartupWMClass)" = "$(basename "$(readlink -f "bin/$exec_program")")" ] ||
  fail "StartupWMClass '$(entry StartupWMClass)' is not the program's window class"
[ -f "share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] || fail "no icon named '$(entry Icon)'"
# Russian and English both: the entry's name, comment and keywords, the metadata's
# summary, description and keywords.
has() { LC_ALL=C.UTF-8 grep -Pzq "$1" "$2"; }  # the whole file as one line
for key in Name Comment Keywords; do
  has "\n$key=[A-Za-z]" "$desktop" || fail "the desktop entry has no English $key"
  has "\n$key\\[ru\\]=[^\n]*\\p{Cyrillic}" "$desktop" || fail "the desktop entry has no Russian $key[ru]"
done
for tag in summary p keyword; do
  has "<$tag>\\s*[A-Za-z]" "$metainfo" || fail "the metadata has no English <$tag>"
  has "<$tag xml:lang=\"ru\">\\s*\\p{Cyrillic}" "$metainfo" || fail "the metadata has no Russian <$tag>"
done

# Debian's compressed documents carry neither a file name nor a time stamp (gzip -n).
for gz in share/man/man1/*.gz share/man/ru/man1/*.gz share/doc/osago2006/changelog.gz; do
  gzip -t "$gz" || fail "$gz is not a valid gzip file"
  header=$(head -c 8 "$gz" | od -An -tx1 | tr -d ' \n')
  [ "${header:6:10}" = 0000000000 ] || fail "$gz keeps a name or a time stamp (header $header)"
done
"$here/check_manual_page.sh" share/man/man1/*.1.gz || fail "a manual page renders with warnings"
"$here/check_manual_page.sh" --utf8-only share/man/ru/man1/*.1.gz || fail "a Russian manual page renders with warnings"
# man finds the Russian page for a Russian reader, the English one otherwise.
[ "$(MANPATH="$PWD/share/man" man -L ru -w osago2006)" = "$PWD/share/man/ru/man1/osago2006.1.gz" ] ||
  fail "man -L ru osago2006 does not find share/man/ru/man1/osago2006.1.gz"
[ "$(MANPATH="$PWD/share/man" man -L C -w osago2006)" = "$PWD/share/man/man1/osago2006.1.gz" ] ||
  fail "man -L C osago2006 does not find the English page"

copyright=share/doc/osago2006/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$copyright is not in the machine-readable format"
grep -qx 'Files: \*' "$copyright" && grep -qx 'License: MIT' "$copyright" || fail "$copyright lacks Files: * under MIT"
grep -q 'not the statutory' "$copyright" || fail "$copyright does not say the example territories are not statutory"
zcat share/doc/osago2006/changelog.gz | head -n1 | grep -qE '^osago2006 \([0-9.]+\) [a-z]+; urgency=[a-z]+$' ||
  fail "changelog.gz does not start with a Debian changelog entry"

destdir=$stage/destdir conffile=$stage/destdir/etc/osago2006/Towns/city.dat
towns=$stage/destdir/usr/libexec/osago2006/Towns
install_usr() { DESTDIR=$destdir "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null 2>"$stage/usr-install.log"; }
install_usr || { cat "$stage/usr-install.log" >&2; fail "the install under /usr failed"; }
cmp -s "$conffile" "$build/bin/Towns/city.dat" || fail "under /usr the example is not in /etc/osago2006/Towns"
[ "$(readlink "$towns")" = /etc/osago2006/Towns ] || fail "under /usr Towns is not a link to /etc/osago2006/Towns"
echo own >"$conffile"
install_usr || fail "a second install under /usr failed"
[ "$(cat "$conffile")" = own ] || fail "a second install under /usr replaced the territory file"
# An earlier install's plain folder is not removed: it may hold a real file.
rm "$towns" && mkdir "$towns" && echo earlier >"$towns/city.dat"
! install_usr || fail "the install under /usr went on over a plain Towns folder"
grep -q 'move its city.dat' "$stage/usr-install.log" || fail "the install under /usr did not say why it stopped"
[ "$(cat "$towns/city.dat")" = earlier ] || fail "the install under /usr touched the earlier Towns folder"
exit "$status"
