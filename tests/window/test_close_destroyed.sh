#!/bin/sh
# SPDX-License-Identifier: MIT
# The window's close request sent while the window is being destroyed (by
# another client, in the same breath): the X errors that follow never end
# the shell on Xlib's default handler; the close ends as the task manager's
# E, Y does, with status 0 and the exit marker. Through the window's surface
# and through SDL's renderer.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

home=$(temporary_dir)
mkdir -p "$home/scripts/shell"
printf 'sub script_load\r\nLOAD w.zsf\r\nend sub\r\n' >"$home/scripts/shell/autorun.zsf"
printf 'sub script_load\r\nGUI.SETWINDOW W, 100, 100, 300, 200\r\nend sub\r\n' >"$home/scripts/w.zsf"
token=$(grep -o '\\x[0-9A-Fa-f][0-9A-Fa-f]' "$source_dir/state/StartToken.h" | tr -d '\\x\n' | tr 'A-F' 'a-f')
for render in software gl; do
    rm -rf "$home/cache"
    ZRN_RENDER=$render start_window "$home" /DEV
    press space  # the splash
    sleep 0.5
    # The server takes both requests in one go: the shell reads the close
    # when its window is already gone.
    "$python" - "$window" <<'PYTHON' || fail "$render: could not close and destroy the window"
import sys

from Xlib import X, display, protocol

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
protocols = screen.intern_atom("WM_PROTOCOLS")
delete = screen.intern_atom("WM_DELETE_WINDOW")
window.send_event(protocol.event.ClientMessage(
    window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])),
    event_mask=X.NoEventMask)
window.destroy()
screen.sync()
PYTHON
    wait_exit
    ! grep -q "X Error" "$home/.stderr" ||
        fail "$render: an X error reached Xlib's own handler: $(cat "$home/.stderr")"
    [ "$status" = 0 ] || fail "$render: the shell ended with status $status: $(cat "$home/.stderr")"
    marker=$(head -c 4 "$home/cache/RUN.DAT" 2>/dev/null | od -An -tx1 | tr -d ' \n')
    [ "$marker" = "$token" ] || fail "$render: no exit marker after the close (got '$marker')"
done
echo "a close while the window is destroyed ends with status 0 and the exit marker"
