#!/bin/sh
# SPDX-License-Identifier: MIT
# The page in a real browser: builds it, installs puppeteer-core from npm
# (never a browser: Debian's Chromium is driven), then replays event scripts
# in the page against native headless runs and drives it with real input.
# Skips (status 77) only when Emscripten or Chromium is missing.
# Usage: run.sh BIN-DIR BUILD-DIR
set -eu
bin=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

if ! command -v emcmake >/dev/null 2>&1; then
    echo "web tests skipped: Emscripten (emcmake) is missing; tools/install-deps.sh test installs it"
    exit 77
fi
if ! command -v chromium >/dev/null 2>&1 && ! [ -x /usr/bin/chromium ]; then
    echo "web tests skipped: chromium is missing; tools/install-deps.sh test installs it"
    exit 77
fi
for tool in node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web tests: $tool is missing (tools/install-deps.sh test installs it)"
        exit 1
    fi
done

"$source_dir/tools/build-web.sh" "$build/web"

# puppeteer-core as the lock file pins it, installed again only when the lock changes.
npm_dir=$build/npm
if ! cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" 2>/dev/null ||
    ! [ -d "$npm_dir/node_modules/puppeteer-core" ]; then
    rm -rf "$npm_dir"
    mkdir -p "$npm_dir"
    cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
    (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH=$npm_dir/node_modules
export NODE_PATH

status=0
python3 "$source_dir/tests/packaging/test_third_party.py" "$build/web" "$build/web-npm/bundle-meta.json" ||
    status=1
node "$here/replay.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/interactive.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/visitor.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/playground.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/run-notice.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/kept.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/gate.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/checker.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/offline.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/everyone.mjs" "$bin" "$build/web" "$source_dir" || status=1
node "$here/design.mjs" "$bin" "$build/web" "$source_dir" || status=1
exit $status
