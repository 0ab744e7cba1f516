// SPDX-License-Identifier: MIT
// The task manager's pages, shared by its two files.
#pragma once

#include <string>

#include "events/TaskManager.h"

namespace zrn {

// Draws the main page: header, counts, the slot table and the key line,
// leaving the colours at 0 on 7 for row 25.
void DrawTaskManagerPage();
// Row 25 blanked, then text written there at the column.
void ShowOnKeyLine(const std::string& text, int column);
// 300 Hz for 2 ticks.
void ErrorTone();
// Back to the graphics screen with the desktop painted anew.
void LeaveTaskManager();

enum class PromptOutcome {
    BackToMainPage,  // Esc, an empty name or an error already shown
    ScriptLoaded,    // the desktop is up again; the task manager is over
};
// The run-script prompt on row 25, from "R" on the main page.
PromptOutcome RunScriptPrompt(OpenedFrom opener);

}  // namespace zrn
