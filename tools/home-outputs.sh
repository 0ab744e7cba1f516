#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints what a run writes into a home (cache, captures, data), one name a
# line, from the one list the programs keep (platform/host/HomeOutputs.h).
set -e
list=$(dirname "$0")/../platform/host/HomeOutputs.h
names=$(sed -n 's/.*kHomeOutputs = {\(.*\)}.*/\1/p' "$list" | tr ',' '\n' | tr -d '" ')
[ -n "$names" ] || { echo "home-outputs: no list in $list" >&2; exit 1; }
echo "$names"
