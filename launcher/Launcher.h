// ZARNO: starts the shell and acts on the run-request file it leaves.
#pragma once

#include <string>

namespace zrn {

enum class RunRequestReading { NoRequest, Request, DeleteFailed };

// The first line of the run-request file, which is deleted whatever it
// held. A file that cannot be read counts as absent and stays.
RunRequestReading ReadRunRequest(std::string& command);

// The launcher loop; the launcher's exit status.
int LauncherMain(const std::string& programDirectory);

}  // namespace zrn
