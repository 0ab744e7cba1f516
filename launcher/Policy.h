// SPDX-License-Identifier: MIT
// What a launcher does next: the one rule the program and the page share.
#pragma once

#include <optional>
#include <string>

namespace zrn {

// One reading of the run-request file (ReadRunRequest).
enum class Reading { NoRequest, Request, DeleteFailed };

enum class Step { StartShell, RunCommand, End };

// Why a launcher ends, each with its own word to the user.
enum class EndReason {
    None,
    ExitMarker,         // the user left the system
    LeftoverMarker,     // a marker an earlier session left, found before any start
    ExitWithoutMarker,  // the user left, but the shell could not write the marker
    NoWindow,           // no window can be opened: every start would fail alike
    Signal,             // a signal ended the shell
    FailedThrice,       // the shell failed that many times in a row
    DeleteFailed,       // the request cannot be deleted, so it would be acted on again
};

struct Next {
    Step step = Step::StartShell;
    EndReason reason = EndReason::None;
    int status = 0;  // the launcher's exit status when it ends
};

inline constexpr int kFailuresBeforeGivingUp = 3;

// After a start of the shell that ended with `shellStatus` (126 when it
// could not be started at all): the end that status asks for, or nothing
// when the run-request file decides. Counts failures in a row.
std::optional<Next> AfterShell(int shellStatus, int& failuresInARow);

// From what the run-request file held (`command`, its first line): leave,
// run the command, or start the shell.
Next ForRequest(Reading reading, const std::string& command, bool beforeAnyStart);

// True for the exit marker alone: the start token, nothing before or after.
bool IsExitMarker(const std::string& command);

}  // namespace zrn
