#!/bin/sh
# SPDX-License-Identifier: MIT
# The window opens at the largest whole scale of the screen that fits the
# screen: 2x on 1600x1200, 1x on 800x600, centred, the desktop filling it;
# the text screen (the task manager) is 640x400 at the same whole scale,
# centred in it.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

for case in "1600x1200 1280x960+160+120 1280x800+160+200" "800x600 640x480+80+60 640x400+80+100"; do
    screen=${case%% *}
    text=${case##* }
    expected=${case#* }
    expected=${expected% *}
    start_server "$screen"
    home=$(demo_home)
    start_system "$home"
    [ "$(window_geometry)" = "$expected" ] ||
        fail "on a $screen screen the window is $(window_geometry), not $expected"
    xdotool key Return  # the splash
    wait_for_desktop_at "$home/root.png" "$expected" ||
        fail "on a $screen screen the desktop stands at $(desktop_in_root "$home/root.png"), not $expected"
    xdotool key F10
    text_at() { [ "$(text_in_root "$home/text.png")" = "$text" ]; }
    wait_until 50 text_at ||
        fail "on a $screen screen the text screen stands at $(text_in_root "$home/text.png"), not $text"
    end_all
done
# Resized by hand, the picture stays 4:3 at the largest whole scale that
# fits, centred in the window (here at 160,120 on the screen).
start_server 1600x1200
home=$(demo_home)
start_system "$home"
xdotool key Return  # the splash
for case in "1500x1000 1280x960+270+140" "1000x800 640x480+340+280" "1300x970 1280x960+170+125"; do
    size=${case% *}
    expected=${case#* }
    xdotool windowsize "$window" "${size%x*}" "${size#*x}"
    wait_for_desktop_at "$home/root.png" "$expected" ||
        fail "in a window of $size the desktop stands at $(desktop_in_root "$home/root.png"), not $expected"
done
echo "the window opens at 2x on 1600x1200 and at 1x on 800x600; resized, the picture keeps whole scales"
