#!/bin/sh
# SPDX-License-Identifier: MIT
# The splash box on black, a real key press, the light-blue desktop with its
# version line, all exactly as the headless machine draws them, through the
# window's surface and through SDL's renderer (ZRN_RENDER=gl), either way in
# the one window the shell maps; closing the window ends the system as the
# task manager's exit does.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

home=$(mktemp -d)
watcher=""
trap 'kill "${pid:-}" ${watcher:+"$watcher"} 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/scripts/shell"
printf 'sub script_load\r\nend sub\r\n' >"$home/scripts/shell/autorun.zsf"

# The same run headless gives the reference pictures.
printf 'shot ref-splash.png\nkey Space\n+5 shot ref-desktop.png\nend\n' >"$home/events"
(cd "$home" && ZRN_VIDEO=headless ZRN_EVENTS=events "$bin/zrngui" /DEV) ||
    fail "the headless reference run failed"
rm -rf "$home/cache"

for render in software gl; do
    export ZRN_RENDER=$render
    rm -rf "$home/cache"
    "$python" "$here/map-watch.py" >"$home/maps" 2>&1 &
    watcher=$!
    wait_until 50 grep -qs ready "$home/maps" || fail "the map watcher did not start: $(cat "$home/maps")"
    start_window "$home" /DEV
    # Black around a grey box (colour 7) with its white bevel.
    wait_for_pixels "$home/splash.png" "10 10 000000" "200 190 AAAAAA" "191 150 FFFFFF" ||
        fail "$render: no splash box on black (corner $(pixel "$home/splash.png" 10 10), box $(pixel "$home/splash.png" 200 190))"
    diff=$(differing_pixels "$home/splash.png" "$home/ref-splash.png")
    [ "$diff" = 0 ] || fail "$render: the splash differs from the headless picture in $diff pixels"

    press space
    # Light blue (colour 9) everywhere but the white version line at the lower right.
    wait_for_pixels "$home/desktop.png" "600 10 5555FF" "630 240 5555FF" "470 470 FFFFFF" ||
        fail "$render: no light-blue desktop with its version line after a key (got $(pixel "$home/desktop.png" 600 10))"
    # The arrow stands where the pointer is (320,240); the rest is the framebuffer exactly.
    diff=$(differing_pixels "$home/desktop.png" "$home/ref-desktop.png" 300x480+340+0)
    [ "$diff" = 0 ] || fail "$render: the desktop differs from the headless picture in $diff pixels"
    [ "$(pixel "$home/desktop.png" 320 240)" = 000000 ] || fail "$render: no arrow tip under the pointer"
    # A second window (one made again for GL) could be grabbed while it goes.
    maps=$(grep -c '^mapped' "$home/maps" || true)
    [ "$maps" = 1 ] || fail "$render: the shell mapped $maps windows, not one"
    kill "$watcher"
    wait "$watcher" 2>/dev/null || true
    watcher=""

    close_window
    wait_exit
    [ "$status" = 0 ] || fail "$render: closing the window ended the program with status $status: $(cat "$home/.stderr")"
    # The exit marker: the start token alone on the first line.
    token=$(grep -o '\\x[0-9A-Fa-f][0-9A-Fa-f]' "$source_dir/state/StartToken.h" | tr -d '\\x\n' | tr 'A-F' 'a-f')
    marker=$(head -c 4 "$home/cache/RUN.DAT" 2>/dev/null | od -An -tx1 | tr -d ' \n')
    [ "$marker" = "$token" ] || fail "$render: no exit marker in cache/RUN.DAT after the close (got '$marker')"
done
echo "splash, key, desktop and close as expected"
