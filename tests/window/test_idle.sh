#!/bin/sh
# SPDX-License-Identifier: MIT
# A shell that only polls sleeps in the host's event wait: at the desktop the
# window's thread is not woken at all; a SLEEP is one wait to its last tick,
# as long as ever (input meanwhile wakes it without cutting it short), which
# nothing else wakes, and SIGTERM still ends it at once; the audio device a
# tone opened, whose thread wakes for every buffer, is closed again a few
# seconds after the tone.
set -eu
bin=$1
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
trap end_all EXIT

# wakeups SECONDS: how often the shell's own thread was woken in that time.
wakeups() {
    switches() { sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$pid/task/$pid/status"; }
    before=$(switches)
    sleep "$1"
    echo $(($(switches) - before))
}

home=$(temporary_dir)
mkdir -p "$home/scripts/shell"
printf 'sub script_load\r\nend sub\r\n' >"$home/scripts/shell/autorun.zsf"
start_window "$home" /DEV
press space  # the splash
sleep 1
woken=$(wakeups 3)
[ "$woken" -le 3 ] || fail "the idle desktop woke the shell $woken times in 3 seconds"
close_window
wait_exit

# traced LINE: the trace has LINE: a sub as it begins, a statement once done.
traced() {
    grep -q ": $1\$" "$home/trace" 2>/dev/null
}

# watch_for LINE: looks for LINE in the trace every 20 ms, 5 s at most; sets
# $unseen (when a look last missed it) and $seen (when one found it), so
# that the moment it came is between the two, however late a look ran.
watch_for() {
    unseen=$(now_ms)
    tries=0
    while ! traced "$1"; do
        tries=$((tries + 1))
        [ $tries -lt 250 ] || return 1
        unseen=$(now_ms)
        sleep 0.02
    done
    seen=$(now_ms)
}

# SLEEP 36 waits 35 to 36 ticks (1.92 to 1.98 s), a pointer moved meanwhile.
printf 'sub script_load\r\nSLEEP 36\r\nSLEEP 182\r\nend sub\r\n' >"$home/scripts/shell/autorun.zsf"
rm -f "$home/trace"
ZRN_TRACE="$home/trace" start_window "$home" /DEV
press space  # the splash; the SLEEPs of the start-up script begin
watch_for "sub script_load" || fail "the start-up script did not begin"
began_after=$unseen
began_by=$seen
sleep 0.5
xdotool mousemove --window "$window" 100 100 mousemove --window "$window" 200 150
watch_for "SLEEP 36" || fail "SLEEP 36 did not end"
# At most and at least what the looks allow (a loaded machine looks late).
most=$((seen - began_after))
least=$((unseen - began_by))
[ "$most" -ge 1900 ] || fail "SLEEP 36 lasted at most $most ms, not 35 to 36 ticks"
[ "$least" -le 2300 ] || fail "SLEEP 36 lasted at least $least ms, not 35 to 36 ticks"
lasted="$least to $most"
sleep 0.5
woken=$(wakeups 3)
[ "$woken" -le 2 ] || fail "SLEEP woke the shell $woken times in 3 seconds"
sleeping=$woken
# SIGTERM ends the sleeping shell through its shutdown at once.
signalled=$(now_ms)
kill -TERM "$pid"
wait_until 20 not kill -0 "$pid" 2>/dev/null || fail "SIGTERM did not end the shell in a SLEEP"
ended=$(($(now_ms) - signalled))
status=0
wait "$pid" || status=$?
[ "$status" = 143 ] || fail "SIGTERM in a SLEEP ended the shell with status $status"

# SDL's stand-in audio device, which any machine has when asked for.
printf 'sub script_load\r\nend sub\r\n' >"$home/scripts/shell/autorun.zsf"
SDL_AUDIODRIVER=dummy start_window "$home" /DEV
press space
sleep 0.5
press F10
sleep 0.5
press r
sleep 0.3
press BackSpace  # nothing to take back: the error tone
threads() { ls "/proc/$pid/task" | wc -l; }
audio_thread() { [ "$(threads)" -ge 3 ]; }
wait_until 20 audio_thread || fail "no audio thread for the tone ($(threads) threads)"
wait_until 50 not audio_thread || fail "the audio device stayed open after the tone ($(threads) threads)"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "idle: none at the desktop; SLEEP 36 lasted $lasted ms, then $sleeping wake-ups in 3 s of SLEEP 182, SIGTERM ended it in $ended ms; the audio device closed after its tone"
