// SPDX-License-Identifier: MIT
// Running one named sub of a slot's script, then the modal hand-over.
#pragma once

#include <string>

namespace zrn {

// Where F10 was read. Only from the main loop may a script started with R
// take over at once, or the window in front take over from an ended one; a
// sub or an edit under way goes on with its own window, active again when
// the task manager is left while that window is there, and the hand-over at
// the end of the sub (or of the edit's sub) brings a modal newcomer forward,
// as after a LOAD inside a sub.
enum class OpenedFrom { MainLoop, RunningSub, TextBoxEditing };

// F10 read before a line of a sub opens the task manager, which sits above
// the interpreter: the shell installs it here. Without one, F10 is dropped.
using TaskManagerHook = void (*)(OpenedFrom opener);
void SetTaskManagerHook(TaskManagerHook hook);

void RunSub(const std::string& name, int slot);
// CALL: opens the running reader's file again under a new reader, at the
// header of sub `name`; 0 when the file has no such sub.
int FindCalledSub(const std::string& name, int fileNumber);
// Runs the sub so found, one call deeper than the running one, and closes
// its reader.
void RunCalledSub(const std::string& name, int reader);
// Whatever a sub did, the first modal window ends up active and topmost.
// Runs after every completed sub; also for anyone who loads a script
// outside a sub.
void ModalHandOver();

}  // namespace zrn
