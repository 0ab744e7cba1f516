// SPDX-License-Identifier: MIT
// GUI.MESSAGE: a script's own text in the system's message box.
#include "script/Statements.h"
#include "ui/MessageBox.h"

namespace zrn {

// "||" parts the box's two lines, as it parts a label's.
std::string_view MessageStatement(const Statement& statement, int) {
    const std::string& text = statement.args[1];
    const size_t split = text.find("||");
    if (split == std::string::npos)
        MessageBox(text, "", -1);
    else
        MessageBox(text.substr(0, split), text.substr(split + 2), -1);
    return {};
}

}  // namespace zrn
