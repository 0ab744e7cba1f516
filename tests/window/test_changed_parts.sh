#!/bin/sh
# SPDX-License-Identifier: MIT
# At twice the screen's size, presenting only what changed leaves the window
# showing the framebuffer exactly: after the task manager and back, a click,
# a window dragged, the focus moved and the arrow moved about, the window is
# the Ctrl+F5 screenshot pixel for pixel, doubled.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

start_server 1600x1200
home=$(demo_home)
start_system "$home"
xdotool key Return  # the splash
wait_for_desktop_at "$home/root.png" "1280x960+160+120" || fail "no desktop at 2x"
# The task manager and back is a whole present; all that follows is in parts.
press F10
sleep 0.5
press Escape
sleep 0.5

click_at 72 134  # Hello: its label and the button's press
pointer_to 180 267  # the Timer window's title bar, dragged down and right
xdotool mousedown 1
sleep 0.15
for step in 1 2 3 4 5 6; do
    pointer_to $((180 + 20 * step)) $((267 + 10 * step))
done
xdotool mouseup 1
sleep 0.5
press Tab
sleep 0.3
for spot in "100 100" "400 300" "630 20" "10 470" "320 240"; do
    # shellcheck disable=SC2086 # "X Y" splits into two words
    pointer_to $spot
done
# The arrow goes to the screen's last pixel, where it covers that pixel alone.
pointer_to 639 479
sleep 0.5
xdotool key ctrl+F5
wait_for_file "$home/captures/zarno-001.png" || fail "no screenshot"
sleep 0.3
capture "$home/window.png" || fail "no capture of the window"
[ "$(identify -format '%wx%h' "$home/window.png")" = 1280x960 ] ||
    fail "the window is $(identify -format '%wx%h' "$home/window.png"), not 1280x960"
convert "$home/window.png" -sample 50% "$home/halved.png"
diff=$(differing_pixels "$home/halved.png" "$home/captures/zarno-001.png" 640x479+0+0)
[ "$diff" = 0 ] || fail "the window differs from the framebuffer in $diff pixels"
echo "the window shows the framebuffer after partial presents"
