#!/bin/sh
# SPDX-License-Identifier: MIT
# A shell that only polls sleeps in the host's event wait: at the desktop the
# window's thread is not woken at all, and inside a long SLEEP only for the
# 18.2 Hz ticks (a poll every 10 ms would be a hundred wake-ups a second);
# the audio device a tone opened, whose thread wakes for every buffer, is
# closed again a few seconds after the tone.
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

printf 'sub script_load\r\nSLEEP 182\r\nend sub\r\n' >"$home/scripts/shell/autorun.zsf"
start_window "$home" /DEV
press space  # the splash; the SLEEP of the start-up script begins
sleep 1
woken=$(wakeups 3)
kill "$pid"
wait "$pid" 2>/dev/null || true
[ "$woken" -ge 20 ] || fail "SLEEP woke the shell only $woken times in 3 seconds: it cannot count ticks"
[ "$woken" -le 90 ] || fail "SLEEP woke the shell $woken times in 3 seconds (ticks are 55)"
sleeping=$woken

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
echo "idle: $sleeping wake-ups in 3 seconds of SLEEP, none at the desktop, the audio device closed after its tone"
