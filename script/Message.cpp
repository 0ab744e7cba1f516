// SPDX-License-Identifier: MIT
// GUI.MESSAGE and GUI.ASK: a script's own text in the system's message box.
#include <utility>

#include "script/Statements.h"
#include "script/Variables.h"
#include "ui/MessageBox.h"

namespace zrn {

namespace {

// "||" parts the box's two lines, as it parts a label's.
std::pair<std::string, std::string> BoxLines(const std::string& text) {
    const size_t split = text.find("||");
    if (split == std::string::npos) return {text, ""};
    return {text.substr(0, split), text.substr(split + 2)};
}

}  // namespace

std::string_view MessageStatement(const Statement& statement, int) {
    const auto [line1, line2] = BoxLines(statement.args[1]);
    MessageBox(line1, line2, -1);
    return {};
}

// A bad name asks nothing.
std::string_view AskStatement(const Statement& statement, int) {
    const std::string& name = statement.args[1];
    if (!IsVariableName(name) || IsFixedName(name)) return kBadVariableName;
    const auto [line1, line2] = BoxLines(statement.args[2]);
    SetVariable(name, AskYesNo(line1, line2) ? "-1" : "0");
    return {};
}

}  // namespace zrn
