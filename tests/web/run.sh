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
node "$here/plain-list.mjs" "$bin" "$build/web" "$source_dir" || status=1

# The browser tests side by side, at most five at a time (more browsers at
# once have made a page miss its files on a loaded machine), each with a
# browser and a server of its own; each one's output is shown whole.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
started=""
busy() {
    count=0
    for test in $started; do
        [ -e "$out/$test.status" ] || count=$((count + 1))
    done
    [ $count -ge 5 ]
}
page_test() {
    while busy; do
        sleep 0.1
    done
    (
        result=0
        node "$here/$1.mjs" "$bin" "$build/web" "$source_dir" >"$out/$1.log" 2>&1 || result=$?
        echo "$result" >"$out/$1.status"
    ) &
    started="$started $1"
}
# The longest first.
page_test design
page_test gate
page_test replay
page_test playground
page_test offline
page_test visitor
page_test kept
page_test interactive
page_test everyone
page_test checker
page_test run-notice
page_test ask
wait
for test in $started; do
    cat "$out/$test.log"
    result=$(cat "$out/$test.status")
    [ "$result" = 0 ] || { echo "FAILED: $test.mjs (status $result)"; status=1; }
done
exit $status
