// Choosing the backend from the environment (ZRN_VIDEO and friends).
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace zrn {

// The platform for this process: headless or SDL as ZRN_VIDEO says, the
// event script of ZRN_EVENTS for the start ZRN_RUN, the clock of ZRN_CLOCK
// and the mouse of ZRN_MOUSE. Nothing (and `error` set) when the
// environment cannot be used, for example an event script that cannot be read.
std::unique_ptr<Platform> CreatePlatformFromEnvironment(std::string& error);

// For a program without a screen of its own (the launcher), which must refuse
// a bad event script as the shell would: "" when ZRN_VIDEO is not headless,
// ZRN_EVENTS is unset or its script reads well; otherwise "file:line: reason".
std::string CheckEventScriptFromEnvironment();

// The SDL window backend; nothing when SDL cannot start.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error);

}  // namespace zrn
