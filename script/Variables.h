// SPDX-License-Identifier: MIT
// Script variables: setting one by name, as SET, CALC and the rest do.
#pragma once

#include <string>

namespace zrn {

// Sets the variable `name` (any letter case) to `value`, cut to 255
// characters, and traces it. False, and nothing set, for a name that is no
// variable name or one of the placeholders guiver, time, date and ticks.
bool SetVariable(const std::string& name, const std::string& value);

// True for guiver, time, date and ticks in any letter case: their placeholders are
// the shell's own and replaced first, so no variable of that name can be set
// or kept.
bool IsFixedName(const std::string& name);

// Why a statement naming `name` did nothing, for the trace.
inline constexpr std::string_view kBadVariableName = "not a variable name";

}  // namespace zrn
