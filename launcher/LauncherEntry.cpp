// SPDX-License-Identifier: MIT
// ZARNO: the launcher program; its options make homes or say what it is.
#include <cstdio>

#include "launcher/Homes.h"
#include "launcher/Installation.h"
#include "launcher/Launcher.h"
#include "launcher/Options.h"
#include "platform/Backends.h"
#include "platform/host/EndSignals.h"
#include "platform/host/Process.h"
#include "state/VersionLine.h"

int main(int argc, char** argv) {
    const zrn::LauncherRequest request = zrn::ReadLauncherArguments({argv + 1, argv + argc});
    const std::string programDirectory = zrn::ProgramDirectory();
    const std::string demoHome = zrn::DemoHomePath(programDirectory);
    switch (request.action) {
        case zrn::LauncherAction::Help:
            zrn::WriteStandardOutput(zrn::LauncherUsage());
            return 0;
        case zrn::LauncherAction::Version:
            zrn::WriteStandardOutput(zrn::VersionLine("zarno"));
            return 0;
        case zrn::LauncherAction::BadUsage:
            std::fprintf(stderr, "zarno: %s (zarno --help lists the options)\n",
                         request.error.c_str());
            return 2;
        case zrn::LauncherAction::NewHome:
            return zrn::MakeNewHome(demoHome, request.directory);
        case zrn::LauncherAction::OwnHome:
        case zrn::LauncherAction::Run:
            break;
    }
    // The own home first: the settings' files are then named from the
    // directory the shell runs in.
    if (request.action == zrn::LauncherAction::OwnHome) {
        if (const auto status = zrn::EnterOwnHome(demoHome)) return *status;
    }
    // Bad settings or a bad event script are refused once, here, rather
    // than failing every start of the shell in turn.
    const std::string error = zrn::CheckSettingsFromEnvironment();
    if (!error.empty()) {
        std::fprintf(stderr, "zarno: %s\n", error.c_str());
        return 2;
    }
    // From here on SIGINT, SIGTERM and SIGHUP end the system, not the launcher alone.
    zrn::CatchEndSignalsForChild();
    return zrn::LauncherMain(programDirectory, [&] { zrn::TellWhenNoHome(demoHome); });
}
