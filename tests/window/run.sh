#!/bin/sh
# The real window under a virtual X server (filled in with the window backend).
exit 0
