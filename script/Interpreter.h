// SPDX-License-Identifier: MIT
// Carrying out one statement line on the active slot.
#pragma once

#include <string>

#include "script/Parse.h"

namespace zrn {

// The placeholders as the shell fills them: the platform's clock, and the
// variables while the language's extension is on.
PlaceholderValues ShellPlaceholders();

// fileNumber is the running sub's script reader, which GOTO repositions.
void ExecuteLine(const std::string& line, int fileNumber);

}  // namespace zrn
