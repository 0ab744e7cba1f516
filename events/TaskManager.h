// SPDX-License-Identifier: MIT
// The text-mode task manager opened with F10.
#pragma once

#include "script/RunSub.h"

namespace zrn {

// Returns only through Esc, or once R has started a script, with the
// desktop repainted.
void TaskManager(OpenedFrom opener);

}  // namespace zrn
