#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Asks an X window to close, as a window manager's close button does
# (WM_DELETE_WINDOW). Usage: close-window.py WINDOW-ID
import sys

from Xlib import X, display, protocol

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
protocols = screen.intern_atom("WM_PROTOCOLS")
delete = screen.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event, event_mask=X.NoEventMask)
# A round trip, not a flush: a server that finds a client gone before it
# read the client's requests drops them (seen on a loaded machine).
screen.sync()
