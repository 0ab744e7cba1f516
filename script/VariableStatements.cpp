// SPDX-License-Identifier: MIT
// SET, GUI.GETCONTROL, GUI.GETCHECKED and CALC: statements that set a variable.
#include "script/Expression.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "script/Variables.h"
#include "state/State.h"

namespace zrn {

std::string_view SetStatement(const Statement& statement, int) {
    return SetVariable(statement.args[1], statement.args[2]) ? "" : kBadVariableName;
}

// A free control, or a number out of range, gives the empty text.
std::string_view GetControlStatement(const Statement& statement, int) {
    const std::optional<size_t> control = ControlNumberOf(statement.args[2]);
    const ShellState& shell = Shell();
    const bool used = control && shell.controls[*control].Kind != kNoControl;
    return SetVariable(statement.args[1], used ? shell.controlText[*control] : "")
               ? ""
               : kBadVariableName;
}

std::string_view GetCheckedStatement(const Statement& statement, int) {
    const std::optional<size_t> control = ControlNumberOf(statement.args[2]);
    const ShellState& shell = Shell();
    const bool ticked = control && shell.controls[*control].Kind == kCheckBox &&
                        shell.controls[*control].State != 0;
    return SetVariable(statement.args[1], ticked ? "-1" : "0") ? "" : kBadVariableName;
}

// What cannot be worked out leaves the variable empty and is shown as the
// other script mistakes are, which ends the sub.
std::string_view CalcStatement(const Statement& statement, int fileNumber) {
    const std::optional<double> value = EvaluateExpression(statement.args[2]);
    if (!SetVariable(statement.args[1], value ? FormatNumber(*value) : "")) return kBadVariableName;
    if (!value)
        ScriptMistake("CALC cannot work it out", "CALC cannot work this out in",
                      MistakeFileName(fileNumber));
    return {};
}

}  // namespace zrn
