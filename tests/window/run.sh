#!/bin/sh
# SPDX-License-Identifier: MIT
# The real window under virtual X servers: runs the named test_*.sh beside
# this script (every one without names) side by side, each with an X server
# of its own, DISPLAY set and the build's bin directory as its argument.
# Usage: run.sh BIN-DIR [TEST...]   (TEST a path, or a name as test_idle)
set -u
bin=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd convert compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "window tests: $tool is missing (tools/install-deps.sh test installs it)"
        exit 1
    fi
done

tests=""
if [ $# -eq 0 ]; then
    for test in "$here"/test_*.sh; do
        [ -e "$test" ] && tests="$tests $test"
    done
else
    for name in "$@"; do
        case $name in
        */*) test=$name ;;
        *) test="$here/${name%.sh}.sh" ;;
        esac
        [ -e "$test" ] || { echo "window tests: no $test"; exit 1; }
        tests="$tests $test"
    done
fi
[ -n "$tests" ] || { echo "window tests: none found"; exit 1; }

work=$(mktemp -d)
runners=""
cleanup() {
    for runner in $runners; do
        kill "$runner" 2>/dev/null && wait "$runner" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The system libraries behind the window (X, D-Bus, Mesa) keep allocations
# to the end of the process; the headless tests look for our own leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS

# run_one TEST NAME: TEST under an X server of its own; its output in
# $work/NAME.log, its status in $work/NAME.status.
run_one() {
    dir="$work/$2.x"
    mkdir "$dir"
    # Xvfb picks a free display itself and writes its number to descriptor 3.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
    xvfb=$!
    tries=0
    while ! [ -s "$dir/display" ] && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if ! [ -s "$dir/display" ]; then
        { echo "Xvfb did not start"; cat "$dir/log"; } >"$work/$2.log"
        echo 1 >"$work/$2.status"
    else
        DISPLAY=":$(cat "$dir/display")" sh "$1" "$bin" >"$work/$2.log" 2>&1 &
        child=$!
        # Ended from outside (a time limit): the test and its server go too.
        trap 'kill "$child" "$xvfb" 2>/dev/null; exit 1' INT TERM
        status=0
        wait "$child" || status=$?
        echo "$status" >"$work/$2.status"
        [ "$status" = 0 ] || [ ! -s "$dir/log" ] || { echo "the X server's log:"; cat "$dir/log"; } >>"$work/$2.log"
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

for test in $tests; do
    name=$(basename "$test" .sh)
    run_one "$test" "$name" &
    runners="$runners $!"
done
for runner in $runners; do
    wait "$runner"
done
runners=""

passed=0
failed=0
for test in $tests; do
    name=$(basename "$test" .sh)
    if [ "$(cat "$work/$name.status" 2>/dev/null)" = 0 ]; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        sed 's/^/    /' "$work/$name.log"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
