#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the tests and the window need,
# when any is missing. As root directly, otherwise through sudo.
# Usage: install-deps.sh [run|test|web|package]
#   run     (default) what building and running the system needs
#   test    adds the tools of the tests: the fuzzers' clang, the browser build
#           and the browser that tests it, the checkers of the manual pages,
#           the desktop entry and the AppStream metadata, what `make package`
#           needs, python3 for the fuzz and soak runners, procps for the window tests' pgrep and
#           x11-apps for their screen grabs (xwd)
#   web     what `make web` needs (and node with npm, for the browser tests)
#   package what `make package` needs: dpkg-buildpackage, debhelper and lintian
set -e
run_packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev console-data \
scdoc"
test_packages="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick python3-xlib \
clang libclang-rt-14-dev clang-format python3 procps x11-apps"
web_packages="emscripten node-acorn chromium"
package_packages="dpkg-dev debhelper fakeroot file lintian"
case "${1:-run}" in
    run) packages="$run_packages libgtest-dev libgmock-dev libbenchmark-dev" ;;
    test) packages="$run_packages $test_packages $web_packages $package_packages \
man-db mandoc desktop-file-utils appstream" ;;
    web) packages="$run_packages $web_packages" ;;
    package) packages="$run_packages $package_packages" ;;
    *) echo "usage: install-deps.sh [run|test|web|package]" >&2; exit 2 ;;
esac
missing=""
# node and npm may come from elsewhere than Debian (nodesource); only when
# there are none do Debian's own come in.
if [ "${1:-run}" = test ] || [ "${1:-run}" = web ]; then
    command -v node >/dev/null 2>&1 || missing="$missing nodejs"
    command -v npm >/dev/null 2>&1 || missing="$missing npm"
fi
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
fi
