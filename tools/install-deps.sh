#!/bin/sh
# Installs the Debian packages the build, the tests and the window need,
# when any is missing. As root directly, otherwise through sudo.
set -e
packages="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-data \
libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick python3-xlib"
missing=""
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
