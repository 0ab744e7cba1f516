#!/bin/sh
# SPDX-License-Identifier: MIT
# Signals end the windowed system as the task manager's exit does: Ctrl+C to
# the whole group at the greeting, SIGTERM to the launcher and SIGHUP to the
# shell on the desktop, with windows parked in state files. No process, no
# state file and no exit marker is left, and the launcher's status is 128 + the signal's number.
set -eu
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
trap end_all EXIT

for case in "INT group greeting 130" "TERM launcher desktop 143" "HUP shell desktop 129"; do
    # shellcheck disable=SC2086 # four words
    set -- $case
    home=$(demo_home)
    start_system "$home"
    session=$system
    if [ "$3" = desktop ]; then
        press space
        wait_until 100 test -e "$home/cache/dat1_01.tmp" || fail "no window was parked ($case)"
    fi
    case $2 in
    group) kill -s "$1" -- "-$system" ;;
    launcher) kill -s "$1" "$system" ;;
    shell) kill -s "$1" "$(pgrep -P "$system" zrngui)" ;;
    esac
    wait_system_end
    [ "$status" = "$4" ] || fail "$case: the launcher ended with $status: $(cat "$home/.stderr")"
    left=$(pgrep -s "$session" || true)
    [ -z "$left" ] || fail "$case: processes of the system are left: $left"
    # The window's own place (WINDOW.DAT) is kept, as at every end.
    leftovers=$(cd "$home/cache" && ls -- *.tmp RUN.DAT 2>/dev/null || true)
    [ -z "$leftovers" ] || fail "$case: files are left in the cache: $leftovers"
done
echo "signals end the windowed system cleanly"
