// SPDX-License-Identifier: MIT
// Safe values: "{name}" in an argument of a line already cut into its
// arguments, replaced by the variable's whole value.
#pragma once

#include <string>
#include <vector>

#include "script/Language.h"
#include "script/Parse.h"
#include "state/State.h"

namespace zrn {

// Each "{name}" of a set variable inside an argument becomes the
// variable's value, in one pass from left to right; a value is never cut or
// looked at again, and "{name}" of a variable never set stays as written.
// The command word is never replaced. In a command line for /bin/sh a value
// goes in quoted as one word, unless the command line is "{name}" alone.
// `replaced`, when given, gets each "{name}" and what it became.
void InsertValues(Statement& statement, const StatementEntry& entry, const Variables& variables,
                  std::vector<Placeholder>* replaced = nullptr);

}  // namespace zrn
