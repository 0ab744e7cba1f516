// SPDX-License-Identifier: MIT
// ZARNO: starts the shell and acts on the run-request file it leaves.
#pragma once

#include <functional>
#include <string>

#include "launcher/Policy.h"

namespace zrn {

// The launcher loop; the launcher's exit status. `beforeFirstShell` runs
// once, just before the shell is first started (not at all when a leftover
// exit marker ends the launcher at once).
int LauncherMain(const std::string& programDirectory,
                 const std::function<void()>& beforeFirstShell = nullptr);

// One reading of the run-request file: its first line in `command`, the file
// deleted whatever it held. A file that cannot be read counts as absent and
// stays. Also the page's launcher, which runs the shell in-process.
Reading ReadRunRequest(std::string& command);

}  // namespace zrn
