// SPDX-License-Identifier: MIT
// ZARNO's command line: what the user asked the launcher to do.
#pragma once

#include <string>
#include <vector>

namespace zrn {

enum class LauncherAction {
    Run,       // start the system in the current directory (words are ignored)
    OwnHome,   // start it in the user's own home, made from the demo when needed
    NewHome,   // make a home in `directory` from the demo, start nothing
    Help,      // the usage text
    Version,   // the program's name and version
    BadUsage,  // `error` says why
};

struct LauncherRequest {
    LauncherAction action = LauncherAction::Run;
    std::string directory;  // NewHome's
    std::string error;      // BadUsage's
};

LauncherRequest ReadLauncherArguments(const std::vector<std::string>& arguments);

// The usage text --help prints.
std::string LauncherUsage();

}  // namespace zrn
