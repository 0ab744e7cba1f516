// SPDX-License-Identifier: MIT
// Shutdown: unload subs (which may veto), clean up, hand off to the launcher.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// runUnload -1: run every script's "script_unload" first, and return if one
// set the cancel flag. restart 0: write the exit marker. Otherwise ends, with
// status 0, or kExitWithoutMarkerStatus when the marker could not be written.
// A restart with a `runRequest` leaves it as the run-request file's first
// line, for the launcher to run before it starts the shell again.
void Shutdown(int16_t runUnload, int16_t restart, const std::string& runRequest = {});

// An end signal: the same end as the task manager's exit (no script is
// asked, the state files go, the exit marker is written), with status 128 +
// the signal's number.
[[noreturn]] void ShutdownOnSignal(int signal);

}  // namespace zrn
