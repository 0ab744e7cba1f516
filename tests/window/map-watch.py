#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes one line "mapped ID" for every top-level window mapped on the
# display from now on, flushed at once, until killed. Prints "ready" once
# it listens. Usage: map-watch.py
import signal
import sys

from Xlib import X, display

screen = display.Display()
root = screen.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
screen.sync()
print("ready", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    event = screen.next_event()
    if event.type == X.MapNotify:
        print(f"mapped {event.window.id}", flush=True)
