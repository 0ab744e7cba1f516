#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every example of the manual (docs/examples/NAME: a small home with its
# scripts and an event script `events`) through the headless harness and
# collects the screenshots its `shot` lines take into one directory.
#   tools/make-docs.sh BIN_DIR [PICTURES_DIR]   (default docs/pictures)
# Fails, naming the example, when one does not end cleanly (status 0, nothing
# on standard error) or when two examples take a picture of the same name.
set -eu
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs/pictures}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
outputs=$("$root/tools/home-outputs.sh")
# Pictures from earlier runs go, so that none is left that no example takes.
rm -f "$out"/*.png

for example in "$root"/docs/examples/*/; do
    name=$(basename "$example")
    home=$work/$name
    # As shipped, icons included: the run is the one a reader makes by hand,
    # without what an earlier run of it left there.
    cp -R "$example" "$home"
    for output in $outputs; do rm -rf "${home:?}/$output"; done
    status=0
    (cd "$home" && ZRN_VIDEO=headless ZRN_EVENTS=events ZRN_CLOCK="2026-05-04 09:30:00" \
        "$bin/zrngui" /DEV) 2>"$work/$name.errors" || status=$?
    if [ "$status" -ne 0 ] || [ -s "$work/$name.errors" ]; then
        echo "make-docs: example $name ended with status $status:" >&2
        cat "$work/$name.errors" >&2
        exit 1
    fi
    for picture in "$home"/*.png; do
        [ -e "$picture" ] || continue
        if [ -e "$out/$(basename "$picture")" ]; then
            echo "make-docs: example $name takes $(basename "$picture"), as another example does" >&2
            exit 1
        fi
        cp "$picture" "$out/"
    done
done
