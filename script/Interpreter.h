// SPDX-License-Identifier: MIT
// Carrying out one statement line on the active slot.
#pragma once

#include <string>

#include "script/Language.h"
#include "script/Parse.h"

namespace zrn {

// The placeholders as the shell fills them: the platform's clock, and the
// variables while the language's extension is on.
PlaceholderValues ShellPlaceholders();

// fileNumber is the running sub's script reader, which GOTO repositions.
void ExecuteLine(const std::string& line, int fileNumber);
// A statement already prepared from `line` (tabs made blanks, values put in) carried out as
// ExecuteLine would: `entry` is FindStatement's row for its word (or none).
// `line` and `replaced` are read only while tracing.
void ExecuteParsed(const Statement& statement, const StatementEntry* entry, const std::string& line,
                   int fileNumber, const std::vector<Placeholder>& replaced = {});

}  // namespace zrn
