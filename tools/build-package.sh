#!/bin/sh
# SPDX-License-Identifier: MIT
# `make package`: the binary packages of the source package in debian/, built
# by dpkg-buildpackage from a copy of the tree (so the build's own files never
# land in the checkout), then moved into OUT-DIR: zarno_VERSION_ARCH.deb and
# zarno-dbgsym_VERSION_ARCH.deb, with the .buildinfo and .changes.
# DEB_BUILD_OPTIONS (noopt, nostrip, parallel=N) pass through.
# Usage: build-package.sh [OUT-DIR]   (default build/package)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/package}
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
work=$root/build/package-source
rm -rf "$work"
mkdir -p "$work/zarno-$version"
# The tree as a fresh clone has it: no build trees, no version control, and
# none of what a run of the demo or the examples wrote into them.
set -- --exclude=./build --exclude-vcs --exclude='*-actual.png'
for output in $("$root/tools/home-outputs.sh"); do
    set -- "$@" --exclude="./demo/$output" --exclude="./docs/examples/*/$output"
done
(cd "$root" && tar -c "$@" .) | tar -x -C "$work/zarno-$version"
case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc 2>/dev/null || echo 2)" ;;
esac
export DEB_BUILD_OPTIONS
(cd "$work/zarno-$version" && dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) || {
    tail -n 40 "$work/build.log" >&2
    echo "build-package: dpkg-buildpackage failed; the whole log is $work/build.log" >&2
    exit 1
}
rm -f "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out/"
rm -rf "$work/zarno-$version"
ls "$out"/*.deb
