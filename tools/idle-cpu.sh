#!/bin/sh
# Measures the CPU share of the window backend while the shell only polls:
# 10 seconds on the demo desktop, and 8 seconds inside a long SLEEP, in a real
# window under a virtual X server. Usage: idle-cpu.sh BUILD-DIR
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "idle CPU: not measured ($tool is missing)"
        exit 0
    fi
done

work=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
tries=0
while ! [ -s "$work/display" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
[ -s "$work/display" ] || { echo "idle CPU: not measured (Xvfb did not start)"; exit 0; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# start HOME: the shell in a real window there, past its splash message.
start() {
    (cd "$1" && ZRN_VIDEO=sdl exec "$build/bin/zrngui" /DEV) >/dev/null 2>&1 &
    pid=$!
    window=""
    tries=0
    while [ -z "$window" ] && [ $tries -lt 100 ]; do
        window=$(xdotool search --pid "$pid" --name '^The Zarno GUI$' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] || sleep 0.1
        tries=$((tries + 1))
    done
    [ -n "$window" ] || { echo "idle CPU: not measured (no window)"; exit 1; }
    sleep 1
    xdotool mousemove --window "$window" 600 20 key space
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

# share SECONDS: the process's CPU time over that many seconds, in % of a core.
share() {
    ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    clock0=$(date +%s.%N)
    sleep "$1"
    ticks1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    clock1=$(date +%s.%N)
    awk -v ticks=$((ticks1 - ticks0)) -v hz="$(getconf CLK_TCK)" -v t0="$clock0" -v t1="$clock1" \
        'BEGIN { printf "%.1f", 100 * ticks / hz / (t1 - t0) }'
}

if [ -d "$root/demo/scripts" ]; then
    mkdir -p "$work/desktop" && cp -R "$root/demo/scripts" "$root/demo/icons" "$work/desktop/"
else
    mkdir -p "$work/desktop/scripts/shell"
    printf 'sub script_load\r\nend sub\r\n' >"$work/desktop/scripts/shell/autorun.zsf"
fi
start "$work/desktop"
sleep 2
echo "idle CPU: $(share 10)% of a core (target 2%)"
stop

mkdir -p "$work/sleep/scripts/shell"
printf 'sub script_load\r\nSLEEP 182\r\nend sub\r\n' >"$work/sleep/scripts/shell/autorun.zsf"
start "$work/sleep"
sleep 1
echo "idle CPU in SLEEP: $(share 8)% of a core (target 2%)"
stop
