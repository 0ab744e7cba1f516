// SPDX-License-Identifier: MIT
// The shell ends with the launcher that started it: the parent-death signal.
#include "platform/host/LauncherWatch.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>

#include "platform/host/Process.h"

#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#endif

namespace zrn {

namespace {

const char* const kLauncherVariable = "ZRN_LAUNCHER";

}  // namespace

std::string LauncherEnvironmentEntry() {
    return std::string(kLauncherVariable) + "=" + std::to_string(getpid());
}

void EndWithLauncher() {
#ifdef PR_SET_PDEATHSIG
    const std::string named = Environment(kLauncherVariable).value_or("");
    long launcher = 0;
    const auto [rest, error] = std::from_chars(named.data(), named.data() + named.size(), launcher);
    if (named.empty() || error != std::errc() || rest != named.data() + named.size() ||
        launcher <= 1)
        return;
    // Killed outright: no clean-up may write a marker for a launcher that
    // is gone; the next start-up removes the state files.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != static_cast<pid_t>(launcher)) kill(getpid(), SIGKILL);
#endif
}

}  // namespace zrn
