#!/bin/sh
# SPDX-License-Identifier: MIT
# A session recorded in the real window and replayed headless: a drag, a
# click, typing into a text box and the window's close button give the same
# trace, line for line, and the same screen. Usage: test_record.sh BIN-DIR
# (DISPLAY set).
set -eu
bin=$(cd "$1" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "test_record: DISPLAY is not set" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

work=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

fail() {
    echo "test_record: $*" >&2
    for log in "$work"/*.stderr; do
        [ -e "$log" ] && sed "s|^|    $(basename "$log"): |" "$log" >&2
    done
    exit 1
}

# The same home twice: one for the live session, one for its replay.
make_home() {
    mkdir -p "$1/scripts/shell"
    cat >"$1/scripts/shell/autorun.zsf" <<'SCRIPT'
sub script_load
LOAD record.zsf
end sub
SCRIPT
    cat >"$1/scripts/record.zsf" <<'SCRIPT'
sub script_load
GUI.SETWINDOW Record, 100, 100, 300, 200
GUI.SETCONTROL 1, BUTTON, Press, 10, 10, 80, 28
GUI.SETCONTROL 2, TEXTBOX, , 10, 50, 200, 24
GUI.SETCONTROL 3, LABEL, "", 10, 90, 250, 16
end sub

sub control1_click
GUI.SETCONTROL 3, LABEL, Pressed, 10, 90, 250, 16
GUI.DRAWCONTROL 3
end sub

sub control2_edit
GUI.SETCONTROL 3, LABEL, Edited, 10, 90, 250, 16
GUI.DRAWCONTROL 3
end sub

sub window_click
SLEEP 1
end sub
SCRIPT
}
make_home "$work/live"
make_home "$work/replay"

cd "$work/live"
ZRN_VIDEO=sdl ZRN_RECORD="$work/session.events" ZRN_TRACE="$work/live.trace" \
    "$bin/zrngui" /DEV 2>"$work/live.stderr" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Zarno GUI$' | head -n 1) ||
    fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
xdotool key Return  # the splash
sleep 1
# The title bar from (200,110) to (250,160): the window moves by 50, 50.
pointer_to 200 110
xdotool mousedown 1
sleep 0.2
pointer_to 230 140
pointer_to 250 160
xdotool mouseup 1
sleep 0.5
# Both at their controls' centres: the recording names the controls, and
# the replay presses their centres, which the trace shows.
click_at 207 199   # the button, where the drag left it
click_at 267 237   # the text box
xdotool type --delay 120 "hi there"
xdotool key Return
sleep 0.8
xdotool key ctrl+F5  # the live screen, as captures/zarno-001.png
wait_for_file captures/zarno-001.png || fail "no screenshot of the live session"
close_window
wait_until 100 not kill -0 "$pid" 2>/dev/null ||
    fail "the live session did not end after the close request"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the live session ended with status $status"

grep -q '^+[0-9.]* close$' "$work/session.events" || fail "the close request was not recorded"
for click in "click control 1" "click control 2"; do
    grep -q "^+[0-9.]* $click\$" "$work/session.events" || fail "'$click' was not recorded"
done
# The replay's screen at the close request, beside the live one.
sed 's/^\(+[0-9.]*\) close$/\1 shot replay.png\n+0 close/' "$work/session.events" >"$work/replay.events"

cd "$work/replay"
status=0
ZRN_VIDEO=headless ZRN_EVENTS="$work/replay.events" ZRN_TRACE="$work/replay.trace" \
    timeout 120 "$bin/zrngui" /DEV 2>"$work/replay.stderr" || status=$?
[ "$status" -eq 0 ] || fail "the replay ended with status $status"

# The live trace must show what was done, or comparing it proves nothing.
for sub in "sub control1_click" "sub control2_edit" "sub window_click"; do
    grep -q ": $sub\$" "$work/live.trace" || fail "the live trace has no '$sub'"
done
diff "$work/live.trace" "$work/replay.trace" >&2 || fail "the replay's trace differs from the live one"
diff="$(compare -metric AE "$work/live/captures/zarno-001.png" "$work/replay/replay.png" null: 2>&1 || true)"
[ "$diff" = "0" ] || fail "the replay's screen differs from the live one in $diff pixels"
echo "test_record: ok ($(wc -l <"$work/live.trace") trace lines, $(grep -vc '^#' "$work/session.events") events)"
