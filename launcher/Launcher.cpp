// SPDX-License-Identifier: MIT
// ZARNO: the launcher loop over the run-request file.
#include "launcher/Launcher.h"

#include <cstdio>

#include "launcher/Installation.h"
#include "launcher/Policy.h"
#include "platform/host/EndSignals.h"
#include "platform/host/Files.h"
#include "platform/host/LauncherWatch.h"
#include "platform/host/OwnDirectory.h"
#include "platform/host/Process.h"
#include "state/FileExists.h"
#include "state/LeftoverFiles.h"
#include "state/ShellStatus.h"
#include "state/StartToken.h"

namespace zrn {

namespace {

const std::string kRunRequestFile = "CACHE\\RUN.DAT";
constexpr int kLauncherFailed = 1;

void Report(const std::string& text) { std::fprintf(stderr, "zarno: %s\n", text.c_str()); }

// The system was asked to end by a signal, to the launcher, to the shell or
// to both: the shell has ended as the task manager's exit ends it, and the
// marker it wrote is no request for anyone now. A shell that a second
// signal ended at once left its window state files: nothing may be left.
int EndOnSignal(int signal) {
    std::string command;
    if (ReadRunRequest(command) == Reading::DeleteFailed)
        Report("cannot delete " + ResolvePath(kRunRequestFile));
    DeleteLeftoverFiles("");
    return 128 + signal;
}

}  // namespace

Reading ReadRunRequest(std::string& command) {
    command.clear();
    // A cache that is a link holds nothing the shell wrote: the shell never
    // writes through one, and nothing is read or deleted there.
    if (!OwnDirectoryReady("", kCacheDirectory)) return Reading::NoRequest;
    if (FileExists(kRunRequestFile) == 0) return Reading::NoRequest;
    const int number = FreeFile();
    if (!OpenFile(number, kRunRequestFile, FileMode::Input)) return Reading::NoRequest;
    if (FileLength(number) > 0) command = ReadLine(number).value_or("");
    CloseFile(number);
    if (!DeleteFiles(kRunRequestFile)) return Reading::DeleteFailed;
    return command.empty() ? Reading::NoRequest : Reading::Request;
}

int LauncherMain(const std::string& programDirectory,
                 const std::function<void()>& beforeFirstShell) {
    const std::string shellProgram = ShellProgramPath(programDirectory);
    int shellStarts = 0;
    int failuresInARow = 0;
    for (bool firstPass = true;; firstPass = false) {
        if (CaughtEndSignal() != 0) return EndOnSignal(CaughtEndSignal());
        std::string command;
        const std::string requestName = ResolvePath(kRunRequestFile);
        const Reading reading = ReadRunRequest(command);
        const Next next = ForRequest(reading, command, firstPass);
        if (next.reason == EndReason::DeleteFailed)
            Report("cannot delete " + requestName +
                   "; stopping so that the same request is not acted on again");
        // Left by a session that ended without this launcher (the shell run
        // alone with /DEV, say): it still means leave, but an end in silence
        // would look like a launcher that does nothing.
        if (next.reason == EndReason::LeftoverMarker)
            Report(requestName +
                   " held the exit marker an earlier session left; it is removed, and the "
                   "next zarno starts the system");
        if (next.step == Step::End) return next.status;

        // No command line can hold code 0: what comes after it would be
        // dropped without a word, so nothing of the line runs.
        if (next.step == Step::RunCommand && command.find('\0') != std::string::npos) {
            Report("the command in " + requestName +
                   " holds a NUL byte, which no command line can hold; it was not run");
            continue;
        }
        const bool startsShell = next.step == Step::StartShell;
        if (startsShell && shellStarts == 0 && beforeFirstShell) beforeFirstShell();
        // The shell is started directly, the launcher's own child, which
        // signals are passed on to; the run number tells the headless
        // harness which start this is.
        const CommandResult result = startsShell
                                         ? RunProgram(shellProgram, {kStartToken},
                                                      {"ZRN_RUN=" + std::to_string(++shellStarts),
                                                       LauncherEnvironmentEntry()})
                                         : RunCommandLine(command);
        if (result.start == CommandStart::Interrupted || CaughtEndSignal() != 0) continue;
        if (result.start == CommandStart::NoInterpreter) {
            Report("cannot start the command interpreter /bin/sh");
            return kLauncherFailed;
        }
        // A request too long to run failed as any other command may.
        if (result.start == CommandStart::TooLong && !startsShell) {
            Report("the command in " + ResolvePath(kRunRequestFile) + " is too long to run (" +
                   std::to_string(command.size()) + " bytes); it was not run");
            continue;
        }
        if (!startsShell) continue;
        // A shell whose own command line is refused has failed as well.
        const int status = result.start == CommandStart::Ran ? result.status : 126;
        const std::optional<Next> end = AfterShell(status, failuresInARow);
        if (!end) continue;
        switch (end->reason) {
            case EndReason::Signal:  // a signal sent to the shell alone
                return EndOnSignal(status - 128);
            case EndReason::ExitWithoutMarker:
                Report("the shell could not write its exit marker " + ResolvePath(kRunRequestFile) +
                       "; ending as asked");
                break;
            case EndReason::FailedThrice: {
                // The shell has said why on standard error for a missing window.
                std::string why = "the shell " + shellProgram + " ended with an error " +
                                  std::to_string(kFailuresBeforeGivingUp) +
                                  " times in a row (last status " + std::to_string(status);
                if (status == 127) why += ": the program was not found";
                if (status == 126) why += ": the program could not be run";
                Report(why + "); giving up");
                break;
            }
            default:  // no window: the shell has said why on standard error
                break;
        }
        return end->status;
    }
}

}  // namespace zrn
