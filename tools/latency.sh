#!/bin/sh
# SPDX-License-Identifier: MIT
# Input-to-present delays of a scripted session of clicks and typing on the
# demo desktop, in the real window under a virtual X server (ZRN_STATS=1).
# Usage: tools/latency.sh BIN-DIR   (needs Xvfb and xdotool)
set -eu
bin=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

home=$(mktemp -d)
pid=
finish() {
    # The launcher's session holds the shell it started.
    [ -n "$pid" ] && kill "-$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
cp -R "$source_dir/demo/scripts" "$source_dir/demo/icons" "$home/"
cd "$home"

ZRN_STATS=1 setsid "$bin/zarno" 2>"$home/.stderr" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Zarno GUI$' | head -n 1) || {
    echo "latency: no window appeared" >&2
    exit 1
}
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Screen pixels; on this 1024x768 screen the window opens at 1x, one window
# pixel per screen pixel.
click() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.15
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4
}

sleep 1
xdotool key Return                  # the splash
sleep 1
for _ in 1 2 3; do click 72 134; done  # Welcome: Hello
click 200 300                       # Timer: activate
for _ in 1 2 3; do click 97 319; done  # Timer: Now
click 460 150                       # Notes: activate
click 460 195                       # Notes: the text box
xdotool type --delay 120 "hello world, typed in the box"
sleep 0.3
xdotool key Return
sleep 0.5
for _ in 1 2; do click 323 231; done   # Notes: the check box
for _ in 1 2 3; do xdotool key Tab; sleep 0.4; done
xdotool key F10; sleep 0.8; xdotool key Escape; sleep 0.8
click 150 180                       # Welcome: activate (or a click in it)
click 305 134                       # Welcome: Quit

for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "latency: the system did not end after Quit" >&2
    exit 1
fi
pid=
grep "zrn stats" "$home/.stderr" || {
    echo "latency: no statistics were printed" >&2
    cat "$home/.stderr" >&2
    exit 1
}
