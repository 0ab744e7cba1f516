#!/bin/sh
# SPDX-License-Identifier: MIT
# Alt+Enter on a server without a window manager: full screen and back, the
# picture measured on the whole screen each time; full screen, and the size
# and place to come back to, stay over a restart (the demo's Restart button).
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

start_server 1600x1200
home=$(demo_home)
start_system "$home"
xdotool key Return  # the splash
# A small window in the corner, so that full screen shows a larger picture elsewhere.
xdotool windowsize "$window" 640 480 windowmove "$window" 0 0
windowed="640x480+0+0"
wait_for_geometry "$windowed" || fail "the window could not be made $windowed: $(window_geometry)"
wait_for_desktop_at "$home/root.png" "$windowed" ||
    fail "the desktop stands at $(desktop_in_root "$home/root.png"), not $windowed"

full_window="1600x1200+0+0"
full_desktop="1280x960+160+120"
for round in 1 2; do
    xdotool key alt+Return
    wait_for_geometry "$full_window" || fail "round $round: full screen gave a window of $(window_geometry)"
    wait_for_desktop_at "$home/root.png" "$full_desktop" ||
        fail "round $round: in full screen the desktop stands at $(desktop_in_root "$home/root.png")"
    pixel_is "$home/root.png" 5 5 000000 || fail "round $round: no black around the picture"
    xdotool key alt+Return
    wait_for_geometry "$windowed" || fail "round $round: leaving full screen gave $(window_geometry)"
    wait_for_desktop_at "$home/root.png" "$windowed" ||
        fail "round $round: back in the window the desktop stands at $(desktop_in_root "$home/root.png")"
done

# Full screen, then Restart in the Welcome window: its button stands at
# (232,134) of the screen, here twice as large from (160,120).
xdotool key alt+Return
wait_for_desktop_at "$home/root.png" "$full_desktop" || fail "no full screen before the restart"
old_window=$window
click_root $((160 + 2 * 232)) $((120 + 2 * 134))
wait_until 50 not xdotool getwindowname "$old_window" >/dev/null 2>&1 || true
wait_for_window
[ "$window" != "$old_window" ] || fail "the shell did not restart"
wait_for_geometry "$full_window" || fail "after the restart the window is $(window_geometry)"
xdotool key Return  # the splash of the new start
wait_for_desktop_at "$home/root.png" "$full_desktop" ||
    fail "after the restart the desktop stands at $(desktop_in_root "$home/root.png")"
xdotool key alt+Return
wait_for_geometry "$windowed" || fail "after the restart leaving full screen gave $(window_geometry)"
end_all

# A window manager that announces itself and refuses full screen: the window
# still covers the screen once the request has gone unanswered, and the
# picture fits it.
start_server 1600x1200
start_refusing_manager
home=$(demo_home)
start_system "$home"
xdotool key Return  # the splash
xdotool windowsize "$window" 640 480 windowmove "$window" 0 0
wait_for_geometry "$windowed" || fail "the window could not be made $windowed: $(window_geometry)"
# Keys go where the pointer is: no manager here gives the window the focus.
xdotool mousemove 320 240
xdotool key alt+Return
wait_for_geometry "$full_window" || fail "a refused full screen left the window at $(window_geometry)"
wait_for_desktop_at "$home/root.png" "$full_desktop" ||
    fail "after a refused full screen the desktop stands at $(desktop_in_root "$home/root.png")"
xdotool key alt+Return
wait_for_geometry "$windowed" || fail "leaving a refused full screen gave $(window_geometry)"
wait_for_desktop_at "$home/root.png" "$windowed" ||
    fail "after leaving a refused full screen the desktop stands at $(desktop_in_root "$home/root.png")"
echo "full screen on and off twice without a window manager, kept over a restart, and where a manager refuses it"
