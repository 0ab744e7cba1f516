// The text-mode task manager opened with F10.
#pragma once

namespace zrn {

// Where F10 was read. Only from the main loop may a script started with R
// take over at once; a sub or an edit under way goes on with its own window,
// and the hand-over at the end of the sub (or of the edit's sub) brings a
// modal newcomer forward, as after a LOAD inside a sub.
enum class OpenedFrom { MainLoop, RunningSub, TextBoxEditing };

// Returns only through Esc, or once R has started a script, with the
// desktop repainted.
void TaskManager(OpenedFrom opener);

}  // namespace zrn
