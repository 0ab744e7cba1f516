#!/bin/sh
# SPDX-License-Identifier: MIT
# The place a restart inherits from cache/WINDOW.DAT: kept on the screen,
# damaged numbers ignored (the window opens afresh); the file written back
# as a new file, so a link's target is never written and a FIFO never waited
# on, and left alone when it already holds the place.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

start_server 800x600
fresh="640x480+80+60"
for case in "window 5000 4000 640 480|640x480+160+120" "window -900 -900 640 480|640x480+0+0" \
    "window 0 0 100000 480|$fresh" "window 99999999999 0 640 480|$fresh"; do
    line=${case%|*}
    expected=${case#*|}
    home=$(demo_home)
    mkdir "$home/cache"
    printf '%s\n' "$line" >"$home/cache/WINDOW.DAT"
    ZRN_RUN=2 start_window "$home" /DEV
    [ "$(window_geometry)" = "$expected" ] ||
        fail "with '$line' the window is $(window_geometry), not $expected"
    close_window
    wait_exit
    [ "$status" = 0 ] || fail "with '$line' the shell ended with $status: $(cat "$home/.stderr")"
    # What was written back is the place the window stood at, one line
    # ended by CR LF (the file above, ended by LF alone, was read as well).
    size=${expected%%+*}
    place=${expected#*+}
    written=$(od -An -c "$home/cache/WINDOW.DAT" | tr -s ' \n' ' ')
    wanted=$(printf 'window %s %s %s %s\r\n' "${place%+*}" "${place#*+}" "${size%x*}" "${size#*x}" |
        od -An -c | tr -s ' \n' ' ')
    [ "$written" = "$wanted" ] ||
        fail "with '$line' the shell wrote '$written' back, not '$wanted'"
done

# A file that already holds the place the window ends at is left as it
# is: the same file, not a new one written over it.
home=$(demo_home)
mkdir "$home/cache"
printf 'window 160 120 640 480\r\n' >"$home/cache/WINDOW.DAT"
touch -d '2001-01-01 00:00:00' "$home/cache/WINDOW.DAT"
before=$(stat -c '%i %Y' "$home/cache/WINDOW.DAT")
ZRN_RUN=2 start_window "$home" /DEV
[ "$(window_geometry)" = "640x480+160+120" ] || fail "the window is $(window_geometry)"
close_window
wait_exit
[ "$(stat -c '%i %Y' "$home/cache/WINDOW.DAT")" = "$before" ] ||
    fail "a file already holding the place was written again"

# A link in the file's place is replaced, its target outside the cache kept;
# a FIFO is neither read nor written, and the shell ends at once.
home=$(demo_home)
mkdir "$home/cache"
echo "outside" >"$home/outside.txt"
ln -s ../outside.txt "$home/cache/WINDOW.DAT"
ZRN_RUN=2 start_window "$home" /DEV
close_window
wait_exit
[ "$(cat "$home/outside.txt")" = "outside" ] || fail "the link's target was written"
[ -f "$home/cache/WINDOW.DAT" ] && ! [ -L "$home/cache/WINDOW.DAT" ] ||
    fail "the link was not replaced by the window's place"

home=$(demo_home)
mkdir "$home/cache"
mkfifo "$home/cache/WINDOW.DAT"
ZRN_RUN=2 start_window "$home" /DEV
[ "$(window_geometry)" = "$fresh" ] || fail "beside a FIFO the window is $(window_geometry)"
close_window
wait_exit
[ -p "$home/cache/WINDOW.DAT" ] || fail "the FIFO was replaced"
echo "an inherited place is kept on the screen, damage ignored, the file written as a new one when it changed"
