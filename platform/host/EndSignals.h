// SPDX-License-Identifier: MIT
// SIGINT, SIGTERM and SIGHUP, the host's requests to end: caught into a flag the polls read.
#pragma once

#include <sys/types.h>

#include <csignal>

namespace zrn {

// The shell's handling: the first end signal is only noted, for the next
// poll to act on; a second one ends the process at once with status 128 +
// its number, since whatever the first one started may be what is stuck.
// The launcher passing on a signal the shell already has (one sent to the
// whole process group reaches both) does not count as a second one.
// SIGHUP stays ignored when the program was started with it ignored (nohup).
void CatchEndSignals();

// The launcher's handling: each end signal is noted and passed on to the
// child set with PassEndSignalsTo, the first as such, later ones as a
// second signal.
void CatchEndSignalsForChild();
// The child that end signals go to from now on; 0 for none.
void PassEndSignalsTo(pid_t child);

// What the shell's handler calls once it has noted the first signal, so
// that a poll blocked on the host's input returns and acts on it (the
// window's Backend::WakeUp); `wake` must be async-signal-safe. nullptr: none.
void WakeOnEndSignal(void (*wake)(void* context), void* context);

// The number of the first end signal caught; 0 while there is none.
namespace detail {
extern volatile std::sig_atomic_t caughtEndSignal;
}
inline int CaughtEndSignal() { return detail::caughtEndSignal; }
// True for a status that says a program ended on an end signal (128 + the
// number of SIGINT, SIGTERM or SIGHUP).
bool IsEndSignalStatus(int status);

// The end signals as a set, for blocking them around starting a child.
sigset_t EndSignalSet();

}  // namespace zrn
