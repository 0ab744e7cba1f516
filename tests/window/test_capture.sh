#!/bin/sh
# SPDX-License-Identifier: MIT
# In a checkout of the tree, `make run`'s demo with a Ctrl+F5 and Quit: the
# screenshot lands in the demo home's captures/, and git status stays clean.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

# The tree as it stands (tracked and new files, as git would commit them).
checkout=$(temporary_dir)
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$checkout")
git -C "$checkout" init -q
git -C "$checkout" add -A
git -C "$checkout" -c user.name=test -c user.email=test@localhost commit -qm tree
[ -z "$(git -C "$checkout" status --porcelain)" ] || fail "the copied tree is not clean to begin with"

start_server 800x600
(cd "$checkout" && exec setsid tools/run-demo.sh "$bin") 2>"$checkout/../run-demo.stderr" &
system=$!
wait_for_window
xdotool key Return  # the splash
wait_for_desktop_at "$checkout/../root.png" "640x480+80+60" || fail "no desktop"
xdotool key ctrl+F5
shot="$checkout/demo/captures/zarno-001.png"
wait_for_file "$shot" || fail "no screenshot in demo/captures/: $(ls -a "$checkout/demo")"
[ "$(identify -format '%wx%h' "$shot")" = 640x480 ] || fail "the screenshot is not 640x480"
click_root $((80 + 305)) $((60 + 134))  # Quit in the Welcome window
wait_system_end
[ "$status" = 0 ] || fail "the system ended with status $status"
changes=$(git -C "$checkout" status --porcelain)
[ -z "$changes" ] || fail "the run left changes in the tree: $changes"
echo "Ctrl+F5 wrote demo/captures/zarno-001.png; git status clean after Quit"
