// The text-mode task manager opened with F10.
#pragma once

namespace zrn {

// Returns only through Esc, with the desktop repainted.
void TaskManager();

}  // namespace zrn
