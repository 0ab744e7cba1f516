#!/bin/sh
# SPDX-License-Identifier: MIT
# A click in the real window: the demo's Hello button fills its label, and
# the Quit button ends the system. Usage: test_click.sh BIN-DIR (DISPLAY set).
set -eu
bin=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "test_click: DISPLAY is not set" >&2; exit 1; }

. "$source_dir/tests/window/lib.sh"
trap end_all EXIT
home=$(demo_home)
cd "$home"

start_system "$home"

# Ctrl+F5 writes the screen as captures/zarno-NNN.png under the home.
shot() {
    xdotool key ctrl+F5
    wait_for_file "$1" || fail "no screenshot $1"
}

xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
xdotool key Return  # the splash
sleep 1.5

shot captures/zarno-001.png
click_at 72 134  # Hello: control 3 of the Welcome window at (20,20)
shot captures/zarno-002.png

# Label 7 of Welcome stands at (37,165)-(337,185): white before, written after.
python3 - captures/zarno-001.png captures/zarno-002.png <<'EOF' || fail "the click left no mark"
import struct, sys, zlib

def indices(path):
    data = open(path, "rb").read()
    pos, width, height, chunks = 8, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
            assert body[8] == 8 and body[9] == 3, "not 8-bit paletted"
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    raw, rows, prev = zlib.decompress(chunks), [], bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a = line[x - 1] if x else 0
            b, c = prev[x], (prev[x - 1] if x else 0)
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows

before, after = indices(sys.argv[1]), indices(sys.argv[2])
label = [(x, y) for y in range(165, 186) for x in range(37, 338)]
blank = all(before[y][x] == 15 for x, y in label)
written = sum(after[y][x] != 15 for x, y in label)
print(f"label blank before: {blank}, pixels written after: {written}")
sys.exit(0 if blank and written > 50 else 1)
EOF

click_at 305 134  # Quit: the shell shuts down and the launcher ends with it
wait_system_end
[ "$status" = 0 ] || fail "the launcher ended with status $status"
echo "test_click: ok"
