// SPDX-License-Identifier: MIT
// The text-mode task manager opened with F10.
#pragma once

#include "script/RunSub.h"

namespace zrn {

// Returns only through Esc, or once R has started a script, with the
// desktop repainted. Opened from a sub or an edit, it returns with the
// window that was active on entry active again, while its script is there.
void TaskManager(OpenedFrom opener);

}  // namespace zrn
