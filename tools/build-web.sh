#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the page with Emscripten: index.html, zrngui.js, zrngui.wasm and the
# demo home packed beside them (zrngui.data), into OUT-DIR; then bundles the
# playground (page/playground/) with esbuild into playground/, from
# the npm packages page/package-lock.json pins: playground/main.js,
# and the editor as a chunk of its own that the page loads when it is wanted;
# and THIRD-PARTY.txt, the notices of every package the bundle holds.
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
# A build tree configured from another source folder is made afresh.
if [ -f "$objects/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root/page" "$objects/CMakeCache.txt"; then
    rm -rf "$objects"
fi
emcmake cmake -S "$root/page" -B "$objects" -DCMAKE_BUILD_TYPE=Release \
    -DZRN_WEB_OUT="$out" >/dev/null
# The first link leaves every function plain (see below).
if [ "$(cat "$objects/asyncify-plain.txt" 2>/dev/null)" != "*" ]; then echo "*" >"$objects/asyncify-plain.txt"; fi
cmake --build "$objects" -j"$(nproc 2>/dev/null || echo 2)"

# Asyncify leaves plain every function the module's call graph shows no
# wait can be reached from (tools/asyncify-check.mjs); when that list
# changed the module is linked again with it, until it no longer changes,
# and the final module is checked against the list it was linked with.
# Each build starts from the link above, which leaves every function plain: its call
# graph is read most closely (no function restores its locals as Asyncify's
# instrumented ones do), and a list derived from an instrumented module
# could settle short of it.
# The page's own wait, and every import Emscripten lets Asyncify set the
# stack aside in (none of them is in the module today: if one comes, what
# can reach it is not left plain).
waits=zrn_wait,fd_sync,__wasi_fd_sync,emscripten_sleep,emscripten_wget,emscripten_wget_data,emscripten_idb_load,emscripten_idb_store,emscripten_idb_delete,emscripten_idb_exists,emscripten_idb_load_blob,emscripten_idb_store_blob,SDL_Delay,emscripten_scan_registers,emscripten_lazy_load_code,emscripten_fiber_swap,_emval_await,_dlopen_js
derive_plain() {
    # The symbol map is the build's, not the page's: it is not served.
    if [ -f "$out/zrngui.js.symbols" ]; then mv "$out/zrngui.js.symbols" "$objects/zrngui.js.symbols"; fi
    node "$root/tools/asyncify-check.mjs" "$out/zrngui.wasm" "$objects/zrngui.js.symbols" "$waits" --list \
        >"$objects/asyncify-plain.new"
}
derive_plain
links=1
while ! cmp -s "$objects/asyncify-plain.new" "$objects/asyncify-plain.txt"; do
    if [ "$links" -ge 6 ]; then
        echo "build-web: the list of functions left plain did not settle in $links links" >&2
        exit 1
    fi
    mv "$objects/asyncify-plain.new" "$objects/asyncify-plain.txt"
    cmake --build "$objects" -j"$(nproc 2>/dev/null || echo 2)"
    links=$((links + 1))
    derive_plain
done
rm -f "$objects/asyncify-plain.new"
node "$root/tools/asyncify-check.mjs" "$out/zrngui.wasm" "$objects/zrngui.js.symbols" "$waits" \
    --check "$objects/asyncify-plain.txt"

# The playground's packages as the lock file pins them, installed again only
# when the lock changes; the bundle holds all it needs (nothing is fetched
# when the page runs).
npm_dir=$(dirname "$out")/web-npm
web=$root/page
if ! cmp -s "$web/package-lock.json" "$npm_dir/package-lock.json" 2>/dev/null ||
    ! [ -d "$npm_dir/node_modules/esbuild" ]; then
    rm -rf "$npm_dir"
    mkdir -p "$npm_dir"
    cp "$web/package.json" "$web/package-lock.json" "$npm_dir/"
    (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
rm -rf "$out/playground"
NODE_PATH=$npm_dir/node_modules "$npm_dir/node_modules/.bin/esbuild" "$web/playground/main.js" \
    --bundle --splitting --minify --format=esm --target=chrome100,firefox100,safari15 \
    --legal-comments=none --log-level=warning --outdir="$out/playground" \
    --metafile="$npm_dir/bundle-meta.json"

# The notices of what the bundle and the module hold, in place of the legal
# comments the bundle leaves out.
"$root/tools/third-party.py" "$web/package-lock.json" "$npm_dir/node_modules" \
    "$npm_dir/bundle-meta.json" "$(em-config EMSCRIPTEN_ROOT)" "$out/THIRD-PARTY.txt"

# Last, once every file is in place: the manifest with its icons, and the
# service worker with the content hash of each file.
node "$root/tools/web-offline.mjs" "$out" "$root/demo/icons/zarno.png" "$web/service-worker.js"
