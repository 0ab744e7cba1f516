#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the Debian package that `make package` made: lintian reports no
# error, and its programs work from its own files alone, unpacked into a
# scratch directory (no build tree, nothing installed on the machine).
# Usage: check-package.sh [PACKAGE.deb]   (default build/package/zarno_*.deb)
set -e
cd "$(dirname "$0")/.."
deb=${1:-$(ls build/package/zarno_*.deb | head -n 1)}
[ -f "$deb" ] || { echo "check-package: no package (run make package)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# lintian warns that it runs as root, as CI does; only errors fail.
status=0
lintian --fail-on error "$deb" >"$scratch/lintian" 2>&1 || status=$?
grep -v "running with root privileges" "$scratch/lintian" || true
[ "$status" = 0 ] || { echo "check-package: lintian found errors" >&2; exit 1; }
for dependency in libsdl2-2.0-0 libpng16-16; do
    dpkg-deb -f "$deb" Depends | grep -q "$dependency" ||
        { echo "check-package: Depends lacks $dependency" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin
"$bin/zarno" --version | grep -q "^zarno (The Zarno GUI) "
MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/zarno.1.gz" | grep -q "new-home"
"$bin/zarno" --new-home "$scratch/home" >/dev/null
printf 'key Enter\n+10 dump %s\n+10 key F10\n+5 key E\n+5 key Y\n' "$scratch/dump.json" >"$scratch/events"
(cd "$scratch/home" && ZRN_VIDEO=headless ZRN_EVENTS="$scratch/events" "$bin/zarno")
grep -q 'welcome.zsf' "$scratch/dump.json"
echo "check-package: $deb is sound"
