// ZARNO: starts the shell and acts on the run-request file it leaves.
#pragma once

#include <string>

namespace zrn {

// The launcher loop; the launcher's exit status.
int LauncherMain(const std::string& programDirectory);

}  // namespace zrn
