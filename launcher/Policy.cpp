// SPDX-License-Identifier: MIT
// The launcher's rule, free of files and processes so both launchers share it.
#include "launcher/Policy.h"

#include "platform/host/EndSignals.h"
#include "state/ShellStatus.h"
#include "state/StartToken.h"

namespace zrn {

namespace {
// Decides without acting: ForRequest picks the step from what the request file held, and
// AfterShell judges how a shell run ended. When AfterShell returns nothing, the launcher loop goes
// back to ForRequest.
constexpr int kLauncherFailed = 1;
}

std::optional<Next> AfterShell(int shellStatus, int& failuresInARow) {
    // These three endings return before the count, so they leave failuresInARow as it was.
    if (IsEndSignalStatus(shellStatus)) return Next{Step::End, EndReason::Signal, shellStatus};
    if (shellStatus == kExitWithoutMarkerStatus)
        return Next{Step::End, EndReason::ExitWithoutMarker, 0};
    if (shellStatus == kNoWindowStatus)
        return Next{Step::End, EndReason::NoWindow, kLauncherFailed};
    // Statuses 1, 1, 0, 1 count 1, 2, 0, 1 and go on; 1, 1, 1 ends the launcher.
    failuresInARow = (shellStatus == 0) ? 0 : failuresInARow + 1;
    if (failuresInARow >= kFailuresBeforeGivingUp)
        return Next{Step::End, EndReason::FailedThrice, kLauncherFailed};
    return std::nullopt;
}

Next ForRequest(Reading reading, const std::string& command, bool beforeAnyStart) {
    // Tested first because `command` may already hold the line that was read.
    if (reading == Reading::DeleteFailed)
        return Next{Step::End, EndReason::DeleteFailed, kLauncherFailed};
    if (IsExitMarker(command))
        return Next{Step::End, beforeAnyStart ? EndReason::LeftoverMarker : EndReason::ExitMarker,
                    0};
    if (!command.empty()) return Next{Step::RunCommand, EndReason::None, 0};
    return Next{Step::StartShell, EndReason::None, 0};
}

bool IsExitMarker(const std::string& command) { return command == kStartToken; }

}  // namespace zrn
