#!/bin/sh
# SPDX-License-Identifier: MIT
# What the desktop knows the window by: its class is the desktop entry's
# StartupWMClass, and its icon (_NET_WM_ICON) is the demo's pixel icon at a
# whole scale, each pixel as the icon has it.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

start_server 800x600
start_system "$(demo_home)"
expected_class=$(sed -n 's/^StartupWMClass=//p' "$source_dir/packaging/zarno.desktop")
[ -n "$expected_class" ] || fail "the desktop entry has no StartupWMClass"
icon=$(temporary_dir)/icon.rgb
convert "$source_dir/demo/icons/zarno.png" -depth 8 "rgb:$icon"
"$python" - "$window" "$expected_class" "$icon" <<'CHECK' || fail "the window's class or icon is wrong"
import sys
from Xlib import X, display

window_id, expected_class, icon_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
shown = display.Display()
window = shown.create_resource_object("window", window_id)
wm_class = window.get_wm_class()
if not wm_class or wm_class[1] != expected_class:
    sys.exit("WM_CLASS is {}, the desktop entry says {}".format(wm_class, expected_class))
words = window.get_full_property(shown.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
if words is None:
    sys.exit("the window sets no icon")
width, height, argb = words.value[0], words.value[1], words.value[2:]
with open(icon_path, "rb") as f:
    rgb = f.read()
side = 31
if width != height or width % side or len(argb) != width * height:
    sys.exit("the icon is {}x{}, not a whole multiple of {}".format(width, height, side))
scale = width // side
for y in range(height):
    for x in range(width):
        at = 3 * ((y // scale) * side + x // scale)
        want = 0xFF000000 | rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]
        if argb[y * width + x] & 0xFFFFFFFF != want:
            sys.exit("icon pixel ({}, {}) is {:08x}, not {:08x}".format(x, y, argb[y * width + x], want))
CHECK
echo "the window's class is $expected_class and its icon is the pixel icon"
