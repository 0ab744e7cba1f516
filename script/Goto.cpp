// SPDX-License-Identifier: MIT
// GOTO: reopening the active slot's script under the running reader and
// searching it from the first line for a label.
#include "platform/host/Files.h"
#include "script/ScriptCache.h"
#include "script/ScriptLines.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "state/State.h"
#include "ui/MessageBox.h"

namespace zrn {

std::string_view GotoStatement(const Statement& statement, int fileNumber) {
    ShellState& shell = Shell();
    const int active = shell.activeSlot;
    // With no script in the active slot there is nothing to search: the
    // reader is closed, which ends the running sub.
    if (active < 1 || active > kScriptSlots || !SlotInUse(active)) {
        CloseScript(fileNumber);
        return "no script in the active slot";
    }
    const std::string fileName = TrimRight(shell.slots[static_cast<size_t>(active)].FileName);
    const std::string label = UpperCase(TrimBlanks(statement.args[1]));
    if (label.empty()) {
        TraceResult("message box: no label name");
        MessageBox("GOTO without name in", fileName, -1);
        return {};
    }

    CloseScript(fileNumber);
    // The sub ends with its reader.
    if (!OpenScript(fileNumber, fileName)) return "the script cannot be opened";
    // Lines read unchanged are label lines only where the index says so; the
    // others are looked at one by one.
    const std::vector<LabelLine>* labels = KnownLabels(fileNumber);
    size_t nextLabel = 0;
    size_t index = kNotKnown;
    for (std::string_view line;;) {
        if (labels) {
            // Straight to the next label line, while the lines on the way are unchanged.
            const size_t at = static_cast<size_t>(LinesRead(fileNumber));
            while (nextLabel < labels->size() && (*labels)[nextLabel].index < at) ++nextLabel;
            const size_t target =
                nextLabel < labels->size() ? (*labels)[nextLabel].index : kNotKnown;
            SkipKnownLines(fileNumber, target - at);
        }
        if (!NextLine(fileNumber, line, &index)) break;
        std::optional<std::string> name;
        if (index != kNotKnown && labels) {
            while (nextLabel < labels->size() && (*labels)[nextLabel].index < index) ++nextLabel;
            if (nextLabel == labels->size() || (*labels)[nextLabel].index != index) continue;
            name = (*labels)[nextLabel].name;
        } else {
            name = LabelName(line);
            if (!name) continue;
        }
        if (name->empty())
            MessageBox("$LabelSet without name in", fileName, -1);
        else if (*name == label)
            return {};  // the sub goes on after the label line
    }
    // The reader stays at the end of the file, so the rest of the sub is
    // skipped, and so is the rest of every sub that called it.
    ScriptMistake("label not found", "Label \"" + label + "\" not found in", fileName);
    return {};
}

}  // namespace zrn
