// SPDX-License-Identifier: MIT
// The shell ends with the launcher that started it.
#pragma once

#include <string>

namespace zrn {

// The environment entry a launcher gives the shell it starts, naming itself.
std::string LauncherEnvironmentEntry();

// In the shell, first thing: when a launcher named itself in the
// environment, the system ends this process once that launcher is gone,
// and ends it at once when it is gone already (checked after the request,
// so a launcher that died just before cannot slip through). A shell left
// behind would write an exit marker that makes the next zarno end at once,
// and leave a RUN request for a launcher that no longer waits. Without the
// entry (the shell started by hand) nothing happens.
void EndWithLauncher();

}  // namespace zrn
