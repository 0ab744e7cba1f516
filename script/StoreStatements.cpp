// SPDX-License-Identifier: MIT
// STORE and RECALL: variables kept in the home's store across restarts.
#include "platform/host/Files.h"
#include "script/Statements.h"
#include "script/Store.h"
#include "script/Trace.h"
#include "script/Variables.h"
#include "state/State.h"

namespace zrn {

namespace {

// The store as it stands on the disk; empty when there is none.
Variables ReadStore() {
    const int number = FreeFile();
    if (number == 0 || !OpenFile(number, kStoreFile, FileMode::Input)) return {};
    std::string text;
    while (const std::optional<std::string> line = ReadLine(number)) text += *line + "\n";
    CloseFile(number);
    return ParseStore(text);
}

// Written whole as a new file that takes the name only when complete, so a
// full disk keeps the old store.
bool WriteStore(const Variables& variables) {
    MakeDirectory(kStoreDirectory);
    const int number = FreeFile();
    if (number == 0 || !OpenFile(number, kStoreFile, FileMode::Output)) return false;
    bool written = true;
    for (const auto& [name, value] : variables)
        written = WriteLine(number, StoreLine(name, value)) && written;
    return CloseFile(number) && written;
}

}  // namespace

std::string_view StoreStatement(const Statement& statement, int) {
    const std::string& name = statement.args[1];
    if (!IsVariableName(name) || IsFixedName(name)) return kBadVariableName;
    Variables store = ReadStore();
    const Variables& variables = Shell().variables;
    const auto found = variables.find(UpperCase(name));
    store[UpperCase(name)] = found == variables.end() ? "" : found->second;
    if (!WriteStore(store)) return "the store cannot be written";
    TraceResult("kept in " + kStoreFile);
    return {};
}

std::string_view RecallStatement(const Statement& statement, int) {
    const std::string& name = statement.args[1];
    if (!IsVariableName(name)) return kBadVariableName;
    const Variables store = ReadStore();
    const auto found = store.find(UpperCase(name));
    return SetVariable(name, found == store.end() ? "" : found->second) ? "" : kBadVariableName;
}

}  // namespace zrn
