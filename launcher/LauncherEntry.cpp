// ZARNO: the launcher program. Its command line is ignored.
#include <cstdio>

#include "launcher/Launcher.h"
#include "platform/Backends.h"
#include "platform/host/EndSignals.h"
#include "platform/host/Process.h"

int main() {
    // Bad settings or a bad event script are refused once, here, rather
    // than failing every start of the shell in turn.
    const std::string error = zrn::CheckSettingsFromEnvironment();
    if (!error.empty()) {
        std::fprintf(stderr, "zarno: %s\n", error.c_str());
        return 2;
    }
    // From here on SIGINT, SIGTERM and SIGHUP end the system, not the launcher alone.
    zrn::CatchEndSignalsForChild();
    return zrn::LauncherMain(zrn::ProgramDirectory());
}
