#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Stands in for a window manager that announces itself (as compliant ones
# do, on the root window) and then grants no request at all, full screen
# included. Runs until killed. Usage: refusing-manager.py
import signal
import sys

from Xlib import X, Xatom, display

screen = display.Display()
root = screen.screen().root
check = screen.intern_atom("_NET_SUPPORTING_WM_CHECK")
name = screen.intern_atom("_NET_WM_NAME")
own = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
own.change_property(check, Xatom.WINDOW, 32, [own.id])
own.change_property(name, screen.intern_atom("UTF8_STRING"), 8, b"refusing")
root.change_property(check, Xatom.WINDOW, 32, [own.id])
screen.sync()
print("ready", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    screen.next_event()
