# Helpers for the window tests (sourced, not run): start the shell in a real
# window, capture it, read pixels, type, close it and wait for its end.
# Each test calls `fail MESSAGE` to stop with a reason.

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
python=/usr/bin/python3

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# start_window HOME ARGS...: starts zrngui in HOME in a real window; sets
# $pid and $window (the X window id).
start_window() {
    start_home=$1
    shift
    (cd "$start_home" && ZRN_VIDEO=sdl exec "$bin/zrngui" "$@") 2>"$start_home/.stderr" &
    pid=$!
    window=""
    tries=0
    while [ -z "$window" ] && [ $tries -lt 100 ]; do
        window=$(xdotool search --pid "$pid" --name '^The Zarno GUI$' 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.1
        tries=$((tries + 1))
    done
    [ -n "$window" ] || fail "no window titled 'The Zarno GUI' appeared"
}

# capture FILE: the window's content as a PNG.
capture() {
    import -window "$window" "png:$1" 2>/dev/null
}

# pixel FILE X Y: the pixel's colour as RRGGBB.
pixel() {
    convert "$1" -format "%[hex:u.p{$2,$3}]" info: 2>/dev/null
}

# pixel_is FILE X Y RRGGBB
pixel_is() {
    [ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

# wait_for_pixels FILE "X Y RRGGBB"...: captures until every listed pixel
# has its colour (5 seconds at most); leaves the last capture in FILE.
wait_for_pixels() {
    wait_file=$1
    shift
    tries=0
    while [ $tries -lt 50 ]; do
        if capture "$wait_file"; then
            all=yes
            for probe in "$@"; do
                # shellcheck disable=SC2086 # "X Y RRGGBB" splits into three words
                pixel_is "$wait_file" $probe || all=no
            done
            [ $all = yes ] && return 0
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}

# differing_pixels A B [GEOMETRY]: how many pixels differ, optionally within a crop.
differing_pixels() {
    if [ -n "${3:-}" ]; then
        convert "$1" -crop "$3" +repage "$1.crop.png" && convert "$2" -crop "$3" +repage "$2.crop.png"
        compare -metric AE "$1.crop.png" "$2.crop.png" null: 2>&1
    else
        compare -metric AE "$1" "$2" null: 2>&1
    fi
}

# press KEY: a real key press (XTEST) with the pointer over the window.
press() {
    xdotool mousemove --window "$window" 320 240
    xdotool key --clearmodifiers "$1"
}

# close_window: what the window's close button does (WM_DELETE_WINDOW).
close_window() {
    "$python" "$here/close-window.py" "$window" || fail "could not ask the window to close"
}

# wait_exit: waits 10 seconds at most for the program; sets $status.
wait_exit() {
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "the program did not end"
    fi
    status=0
    wait "$pid" || status=$?
}

# pointer_to X Y: the pointer over screen pixel (X, Y) of $window, whose
# picture is letterboxed at a whole scale, as the backend draws it.
pointer_to() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
    [ "$scale" -ge 1 ] || fail "window of ${WIDTH}x${HEIGHT} is too small"
    xdotool mousemove --window "$window" \
        $(((WIDTH - 640 * scale) / 2 + $1 * scale + scale / 2)) \
        $(((HEIGHT - 480 * scale) / 2 + $2 * scale + scale / 2))
    sleep 0.2
}

# click_at X Y: a press held for a moment as a hand would: the shell polls
# the buttons, and a press and release delivered together may pass between
# two polls.
click_at() {
    pointer_to "$1" "$2"
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.5
}
