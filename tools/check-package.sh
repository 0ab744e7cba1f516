#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the packages that `make package` made: lintian --pedantic reports no
# warning and no error (its info and pedantic tags are shown; each is
# explained in packaging/README.md), and the autopkgtest debian/tests/installed
# passes on the package's own files alone, unpacked into a scratch directory
# (no build tree, nothing installed on the machine).
# Usage: check-package.sh [PACKAGE.changes]   (default build/package/zarno_*.changes)
set -e
cd "$(dirname "$0")/.."
changes=${1:-$(ls build/package/zarno_*.changes 2>/dev/null | head -n 1)}
[ -f "$changes" ] || { echo "check-package: no package (run make package)" >&2; exit 1; }
deb=$(dirname "$changes")/$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \(zarno_[^ ]*\.deb\)$/\1/p' "$changes" | head -n 1)
[ -f "$deb" ] || { echo "check-package: $changes names no zarno .deb" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# lintian warns that it runs as root, as CI does; that line is not the package's.
status=0
lintian --pedantic --display-info --fail-on error,warning "$changes" >"$scratch/lintian" 2>&1 || status=$?
grep -v "running with root privileges" "$scratch/lintian" || true
[ "$status" = 0 ] || { echo "check-package: lintian found warnings or errors" >&2; exit 1; }
for field in "Depends: .*libsdl2-2.0-0" "Depends: .*libpng16-16" "Built-Using: console-data (= "; do
    dpkg-deb -f "$deb" | grep -q "^$field" || { echo "check-package: no '$field'" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$scratch/root"
ZRN_INSTALLED_ROOT=$scratch/root debian/tests/installed
echo "check-package: $deb is sound"
