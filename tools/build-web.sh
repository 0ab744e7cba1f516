#!/bin/sh
# Builds the page with Emscripten: index.html, zrngui.js, zrngui.wasm and the
# demo home packed beside them (zrngui.data), into OUT-DIR.
# Usage: build-web.sh [OUT-DIR]   (default build/web)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
objects=$(dirname "$out")/web-objects
if ! command -v emcmake >/dev/null 2>&1; then
    echo "build-web: emcmake is missing (tools/install-deps.sh web installs it)" >&2
    exit 1
fi
# Emscripten's JavaScript optimiser needs acorn; a node that is not Debian's
# own finds Debian's node modules only through NODE_PATH.
NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export NODE_PATH
emcmake cmake -S "$root/platform/web" -B "$objects" -DCMAKE_BUILD_TYPE=Release \
    -DZRN_WEB_OUT="$out" >/dev/null
cmake --build "$objects" -j"$(nproc 2>/dev/null || echo 2)"
