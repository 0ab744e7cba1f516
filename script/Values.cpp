// SPDX-License-Identifier: MIT
// Safe values: "{name}" replaced in arguments already cut.
#include "script/Values.h"

#include "platform/TextHelpers.h"
#include "platform/host/Process.h"

namespace zrn {

namespace {

// Keys are looked up in upper case, the form SetVariable stores them in, so "{total}" finds TOTAL.
// Null means a name that is no variable name or one never set; a set but empty variable gives a
// pointer to empty text.
const std::string* ValueOf(const Variables& variables, const std::string& name) {
    if (!IsVariableName(name)) return nullptr;
    const auto found = variables.find(UpperCase(name));
    return found == variables.end() ? nullptr : &found->second;
}

// `from` marks the start of the text not yet copied. With X set to 7 and no quoting, "a{X}b"
// copies "a", adds "7", moves `from` to 4 and ends by copying "b".
std::string Replace(const std::string& text, const Variables& variables, bool quoted,
                    std::vector<Placeholder>* replaced) {
    std::string result;
    size_t from = 0;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, close - open - 1);
        const std::string* value = ValueOf(variables, name);
        // The search resumes right after this "{", not after its "}", so a later "{" inside the
        // span gets its own try. `from` stays put, which keeps the skipped text for the next copy.
        if (!value) continue;
        const std::string inserted = quoted ? QuoteForShell(*value) : *value;
        result.append(text, from, open - from).append(inserted);
        if (replaced) replaced->push_back({"{" + name + "}", inserted});
        from = close + 1;
        open = close;
    }
    // A replacement moves `from` past a "}", so 0 means that nothing was replaced.
    if (from == 0) return text;
    return result.append(text, from, std::string::npos);
}

}  // namespace

void InsertValues(Statement& statement, const StatementEntry& entry, const Variables& variables,
                  std::vector<Placeholder>* replaced) {
    if (variables.empty()) return;
    statement.ForgetWhatWasRead();  // the arguments change
    const int given = std::min(statement.argumentCount, kMaxArguments);
    for (int i = 1; i <= given; ++i) {
        std::string& argument = statement.args[static_cast<size_t>(i)];
        if (argument.find('{') == std::string::npos) continue;
        // The entry's arguments count from 0, the statement's from 1. An argument beyond the
        // entry's list is filled in without quoting.
        const size_t at = static_cast<size_t>(i - 1);
        const bool commandLine =
            at < entry.arguments.size() && entry.arguments[at].use == ArgumentUse::CommandLine;
        if (commandLine) {
            // A command line that is one value alone is run as it stands.
            const std::string trimmed = TrimBlanks(argument);
            // The first "}" must also be the last character: in "{A} {B}" it is at 2, not 6, so
            // that goes to Replace and each value is quoted.
            if (trimmed.size() > 2 && trimmed.front() == '{' && trimmed.back() == '}' &&
                trimmed.find('}') == trimmed.size() - 1) {
                const std::string name = trimmed.substr(1, trimmed.size() - 2);
                if (const std::string* value = ValueOf(variables, name)) {
                    argument = *value;
                    if (replaced) replaced->push_back({trimmed, *value});
                    continue;
                }
            }
        }
        argument = Replace(argument, variables, commandLine, replaced);
    }
}

}  // namespace zrn
