#!/bin/sh
# SPDX-License-Identifier: MIT
# `make web-bench`: the page's script speed beside the native shell's
# (tools/web-bench.mjs), one summary line per measure. Builds the page into
# build/web and installs puppeteer-core as tests/web's lock file pins it
# (never a browser: Debian's Chromium is driven). Prints why it measured
# nothing when Emscripten, Chromium or node is missing.
# Usage: web-bench.sh BIN-DIR
set -eu
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in emcmake node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "page: not measured ($tool is missing; tools/install-deps.sh test installs it)"
        exit 0
    fi
done
if ! [ -x "${CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "page: not measured (chromium is missing; tools/install-deps.sh test installs it)"
    exit 0
fi
"$root/tools/build-web.sh" "$root/build/web" >/dev/null
npm_dir=$root/build/web-bench-npm
if ! cmp -s "$root/tests/web/package-lock.json" "$npm_dir/package-lock.json" 2>/dev/null ||
    ! [ -d "$npm_dir/node_modules/puppeteer-core" ]; then
    rm -rf "$npm_dir"
    mkdir -p "$npm_dir"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
    # npm says what it installed on standard output: that is no measure.
    (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2
fi
NODE_PATH=$npm_dir/node_modules node "$root/tools/web-bench.mjs" "$bin" "$root/build/web"
