#!/bin/sh
# SPDX-License-Identifier: MIT
# A window test that fails half-way leaves no process behind: neither the
# system (launcher and shell) nor its X server.
set -eu
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
trap end_all EXIT

record=$(temporary_dir)
cat >"$record/failing.sh" <<'SCRIPT'
set -eu
bin=$1
here=$2
. "$here/lib.sh"
trap end_all EXIT
start_server 800x600
start_system "$(demo_home)"
echo "$system $server" >"$3/started"
fail "on purpose, with the system running"
SCRIPT
if sh "$record/failing.sh" "$bin" "$here" "$record" 2>"$record/errors"; then
    fail "the failing run passed"
fi
grep -q "on purpose" "$record/errors" || fail "the failing run failed elsewhere: $(cat "$record/errors")"
read -r session xserver <"$record/started"
left=$(pgrep -s "$session" || true)
[ -z "$left" ] || fail "processes of the system's session are left: $(ps -o pid,args -p "$(echo $left | tr ' ' ,)")"
kill -0 "$xserver" 2>/dev/null && fail "the X server $xserver is left running"
echo "a failing window test leaves no process"
