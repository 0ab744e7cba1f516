// SPDX-License-Identifier: MIT
// The host's end signals: noted in a flag by async-signal-safe handlers.
#include "platform/host/EndSignals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zrn {

namespace detail {
volatile std::sig_atomic_t caughtEndSignal = 0;
}

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What the launcher sends along with a signal it passes on, so that the
// shell can tell a copy of the first one from a second.
constexpr int kPassedOnFirst = 0x5A52'0001;
constexpr int kPassedOnAgain = 0x5A52'0002;

std::atomic<pid_t> passTo{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read inside a signal handler");
std::atomic<void (*)(void*)> waker{nullptr};
std::atomic<void*> wakerContext{nullptr};

void OnShellSignal(int signal, siginfo_t* info, void*) {
    const bool copyOfFirst =
        info != nullptr && info->si_code == SI_QUEUE && info->si_value.sival_int == kPassedOnFirst;
    if (detail::caughtEndSignal == 0) {
        detail::caughtEndSignal = signal;
        if (const auto wake = waker.load()) wake(wakerContext.load());
        return;
    }
    if (copyOfFirst) return;
    _exit(128 + signal);
}

void OnLauncherSignal(int signal, siginfo_t*, void*) {
    const int savedErrno = errno;
    const bool first = detail::caughtEndSignal == 0;
    if (first) detail::caughtEndSignal = signal;
    const pid_t child = passTo.load();
    if (child > 0) {
        sigval value{};
        value.sival_int = first ? kPassedOnFirst : kPassedOnAgain;
        sigqueue(child, signal, value);
    }
    errno = savedErrno;
}

void Install(void (*handler)(int, siginfo_t*, void*)) {
    for (const int signal : kEndSignals) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        if (signal == SIGHUP && before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_sigaction = handler;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        // One handler at a time, so that "first" and "second" are well defined.
        action.sa_mask = EndSignalSet();
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void CatchEndSignals() { Install(OnShellSignal); }

void CatchEndSignalsForChild() { Install(OnLauncherSignal); }

void PassEndSignalsTo(pid_t child) { passTo.store(child); }

void WakeOnEndSignal(void (*wake)(void* context), void* context) {
    waker.store(nullptr);
    wakerContext.store(context);
    waker.store(wake);
}

bool IsEndSignalStatus(int status) {
    for (const int signal : kEndSignals)
        if (status == 128 + signal) return true;
    return false;
}

sigset_t EndSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace zrn
