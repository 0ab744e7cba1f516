// SPDX-License-Identifier: MIT
// ZRNGUI: the shell program.
#include <cstdio>
#include <string>

#include "platform/Backends.h"
#include "platform/host/EndSignals.h"
#include "platform/host/LauncherWatch.h"
#include "platform/host/Process.h"
#include "shell/StartUp.h"

int main(int argc, char** argv) {
    zrn::EndWithLauncher();
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    // The event script is read once, for the check and the platform.
    zrn::CheckedEventScript events;
    std::string error = zrn::CheckSettingsFromEnvironment(&events);
    if (!error.empty()) {
        std::fprintf(stderr, "zrngui: %s\n", error.c_str());
        return 2;
    }
    // Caught before the window opens, acted on at the first poll.
    zrn::CatchEndSignals();
    auto platform = zrn::CreatePlatformFromEnvironment(error, &events);
    if (!platform) {
        if (zrn::Environment("ZRN_VIDEO").value_or("sdl") != "sdl") {
            std::fprintf(stderr, "zrngui: %s\n", error.c_str());
            return 2;
        }
        // The settings are sound, so the window itself could not open: there
        // is no screen for the shell's own messages, and they go to the
        // terminal instead.
        return zrn::ShellWithoutScreen(tail, error);
    }
    platform->commandTail = tail;
    zrn::InstallPlatform(platform.get());
    int status = 0;
    try {
        zrn::ShellMain(tail);
    } catch (const zrn::ProgramExit& exit) {
        status = exit.status;
    }
    platform->backend().Finish(status);
    zrn::InstallPlatform(nullptr);
    return status;
}
