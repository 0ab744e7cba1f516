# SPDX-License-Identifier: MIT
# Helpers for the window tests (sourced, not run): start the shell in a real
# window, capture it, read pixels, type, close it and wait for its end.
# Each test calls `fail MESSAGE` to stop with a reason.

here=${here:-$(cd "$(dirname "$0")" && pwd)}
source_dir=$(cd "$here/../.." && pwd)
python=/usr/bin/python3
# The tests change directory; the programs are found from anywhere.
[ -z "${bin:-}" ] || bin=$(cd "$bin" && pwd)

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# now_ms: the wall clock in milliseconds.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# wait_until TENTHS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, TENTHS times at most and never once TENTHS tenths of a second
# have passed (a slow COMMAND, a grab on a loaded server, takes no more
# time); fails when it never did.
wait_until() {
    wait_tries=$1
    shift
    wait_end=$(($(now_ms) + wait_tries * 100))
    while ! "$@"; do
        wait_tries=$((wait_tries - 1))
        [ $wait_tries -gt 0 ] && [ "$(now_ms)" -lt "$wait_end" ] || return 1
        sleep 0.1
    done
}

# not COMMAND...: succeeds when COMMAND fails, for wait_until.
not() {
    ! "$@"
}

# wait_for_file FILE: until FILE is there and not empty (5 seconds at most).
wait_for_file() {
    wait_until 50 test -s "$1"
}

# start_window HOME ARGS...: starts zrngui in HOME in a real window; sets
# $pid and $window (the X window id).
start_window() {
    start_home=$1
    shift
    (cd "$start_home" && ZRN_VIDEO=sdl exec "$bin/zrngui" "$@") 2>"$start_home/.stderr" &
    pid=$!
    window_pid=$pid
    window=""
    wait_until 100 find_window ||
        fail "no window titled 'The Zarno GUI' appeared: $(cat "$start_home/.stderr" 2>/dev/null)"
}

# find_window: the visible window titled 'The Zarno GUI' of the process
# $window_pid, looked up afresh (a window of that title may have gone and
# another come); sets $window. Fails when there is none.
find_window() {
    [ -n "${window_pid:-}" ] || return 1
    found=$(xdotool search --all --onlyvisible --pid "$window_pid" --name '^The Zarno GUI$' 2>/dev/null |
        head -n 1)
    [ -n "$found" ] || return 1
    window=$found
}

# capture FILE: the window's content as a PNG; the window is looked up
# again by its owner's pid first, so that a window that is gone is never asked for.
capture() {
    find_window || return 1
    grab "$1" -id "$window"
}

# grab FILE ARGS: what xwd ARGS (-id WINDOW or -root) dumps, as a PNG in
# FILE. xwd fails at once on a window that is gone; a server that does not
# answer is given up after 5 s, with a line on standard error.
grab() {
    grab_file=$1
    shift
    grab_status=0
    timeout 5 xwd -silent "$@" -out "$grab_file.xwd" 2>/dev/null || grab_status=$?
    [ "$grab_status" != 124 ] || echo "grab: xwd $* gave up after 5 s" >&2
    [ "$grab_status" = 0 ] && convert "xwd:$grab_file.xwd" "png:$grab_file" 2>/dev/null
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
# has its colour, for 5 seconds at most (no capture begins after them);
# leaves the last capture in FILE.
wait_for_pixels() {
    wait_file=$1
    shift
    pixels_end=$(($(now_ms) + 5000))
    while :; do
        if capture "$wait_file"; then
            all=yes
            for probe in "$@"; do
                # shellcheck disable=SC2086 # "X Y RRGGBB" splits into three words
                pixel_is "$wait_file" $probe || all=no
            done
            [ $all = yes ] && return 0
        fi
        [ "$(now_ms)" -lt "$pixels_end" ] || return 1
        sleep 0.1
    done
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
    if ! wait_until 100 not kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "the program did not end"
    fi
    status=0
    wait "$pid" || status=$?
}

# What a test started, for end_all: a private X server, the system's
# session, temporary directories.
server=""
system=""
helpers=""
temporary_dirs=""

# end_all: ends every process the test started and removes its directories.
# Run on every exit (trap end_all EXIT), so that a failing test leaves nothing.
end_all() {
    if [ -n "$system" ]; then
        # The launcher's session holds the shells it starts, and their children.
        kill -TERM "-$system" 2>/dev/null || true
        wait_until 30 not kill -0 "-$system" 2>/dev/null || true
        kill -KILL "-$system" 2>/dev/null || true
        wait "$system" 2>/dev/null || true
        system=""
    fi
    for helper in $helpers; do
        kill "$helper" 2>/dev/null || true
        wait "$helper" 2>/dev/null || true
    done
    helpers=""
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        server=""
    fi
    # shellcheck disable=SC2086 # a list of mktemp paths without spaces
    [ -z "$temporary_dirs" ] || rm -rf $temporary_dirs
    temporary_dirs=""
}

# temporary_dir: a new directory that end_all removes; prints its path.
temporary_dir() {
    made=$(mktemp -d)
    temporary_dirs="$temporary_dirs $made"
    echo "$made"
}

# start_server WxH: an X server of that size for this test alone, without a
# window manager; sets DISPLAY.
start_server() {
    server_dir=$(mktemp -d)
    temporary_dirs="$temporary_dirs $server_dir"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$server_dir/display" \
        >"$server_dir/log" 2>&1 &
    server=$!
    wait_until 100 test -s "$server_dir/display" || fail "Xvfb did not start: $(cat "$server_dir/log")"
    DISPLAY=":$(cat "$server_dir/display")"
    export DISPLAY
}

# start_refusing_manager: a window manager that announces itself and grants
# nothing, on $DISPLAY until end_all.
start_refusing_manager() {
    manager_log=$(temporary_dir)/manager
    "$python" "$here/refusing-manager.py" >"$manager_log" 2>&1 &
    helpers="$helpers $!"
    wait_until 50 grep -qs ready "$manager_log" || fail "the stand-in window manager did not start: $(cat "$manager_log")"
}

# demo_home: a new home with the demo's scripts and icons alone (not what a
# run of the demo left in it); prints its path.
demo_home() {
    made=$(temporary_dir)
    cp -R "$source_dir/demo/scripts" "$source_dir/demo/icons" "$made/"
    echo "$made"
}

# start_system HOME: the launcher in HOME, in a session of its own so that
# end_all reaches every shell it starts; sets $system and $window.
start_system() {
    (cd "$1" && exec setsid "$bin/zarno") 2>"$1/.stderr" &
    system=$!
    wait_for_window
}

# wait_for_window: the system's visible window (a new one after a restart);
# sets $window and $window_pid, its shell's.
wait_for_window() {
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Zarno GUI$' | head -n 1)
    [ -n "$window" ] || fail "no window titled 'The Zarno GUI' appeared"
    window_pid=$(xdotool getwindowpid "$window" 2>/dev/null) || window_pid=""
}

# window_geometry: the window's size and place on the screen as WxH+X+Y.
window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

# desktop_in_root FILE: where the light-blue desktop stands on the whole
# screen, as WxH+X+Y (the picture as the server shows it, whatever any
# program believes).
desktop_in_root() {
    grab "$1" -root &&
        convert "$1" -fill black +opaque '#5555FF' -format '%@' info: 2>/dev/null
}

# text_in_root FILE: where anything but black stands on the whole screen,
# as WxH+X+Y (the text screen, whose edges are not all black).
text_in_root() {
    grab "$1" -root && convert "$1" -format '%@' info: 2>/dev/null
}

# desktop_at FILE GEOMETRY: the desktop stands there now.
desktop_at() {
    [ "$(desktop_in_root "$1")" = "$2" ]
}

# wait_for_desktop_at FILE GEOMETRY: until the desktop stands there (5 s at most).
wait_for_desktop_at() {
    wait_until 50 desktop_at "$1" "$2"
}

# wait_system_end: waits 10 seconds at most for the launcher to end; sets $status.
wait_system_end() {
    wait_until 100 not kill -0 "$system" 2>/dev/null || fail "the system did not end"
    status=0
    wait "$system" || status=$?
    system=""
}

# click_root X Y: a left click held as a hand would, at a point of the screen.
click_root() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.3
}

# geometry_is WxH+X+Y: the window stands there now.
geometry_is() {
    [ "$(window_geometry)" = "$1" ]
}

# wait_for_geometry WxH+X+Y: until the window stands there (5 s at most).
wait_for_geometry() {
    wait_until 50 geometry_is "$1"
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
