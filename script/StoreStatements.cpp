// SPDX-License-Identifier: MIT
// STORE and RECALL: variables kept in the home's store across restarts.
#include <optional>

#include "platform/host/FileFailure.h"
#include "platform/host/Files.h"
#include "platform/host/OwnDirectory.h"
#include "script/Statements.h"
#include "script/Store.h"
#include "script/Trace.h"
#include "script/Variables.h"
#include "state/LeftoverFiles.h"
#include "state/State.h"
#include "ui/MessageBox.h"

namespace zrn {

namespace {

// The store as it stands on the disk, empty when there is none; nothing,
// with `why` said, when it is there but cannot be read, so that it is never
// taken for an empty one. Read line by line: a store of any size costs no
// more than its limit.
std::optional<Variables> ReadStore(std::string& why) {
    const std::string& home = Shell().homeOnHost;
    const OwnDirectory data = InspectOwnDirectory(home, kDataDirectory);
    if (data.state == OwnDirectoryState::Missing) return Variables{};
    if (data.state == OwnDirectoryState::Refused) {
        why = kDataDirectory + ": " + data.why;
        return std::nullopt;
    }
    if (!EntryExists(home, kStoreFile)) return Variables{};
    const int number = FreeFile();
    if (number == 0 || !OpenFile(number, kStoreFile, FileMode::Input)) {
        why = ReadFailure(kStoreFile);
        if (why.empty()) why = "it cannot be opened";
        return std::nullopt;
    }
    if (FileLength(number) > static_cast<int64_t>(kLargestStoreBytes)) {
        CloseFile(number);
        why = "it is over 1 MiB";
        return std::nullopt;
    }
    Variables store;
    while (const std::optional<std::string> line = ReadLine(number)) ReadStoreLine(*line, store);
    CloseFile(number);
    return store;
}

// Written whole as a new file that takes the name only when complete, so a
// full disk keeps the old store.
bool WriteStore(const Variables& variables) {
    if (!PrepareOwnDirectory(Shell().homeOnHost, kDataDirectory)) return false;
    const int number = FreeFile();
    if (number == 0 || !OpenFile(number, kStoreFile, FileMode::Output)) return false;
    bool written = true;
    for (const auto& [name, value] : variables)
        written = written && WriteLine(number, StoreLine(name, value));
    return CloseFile(number) && written;
}

}  // namespace

std::string_view StoreStatement(const Statement& statement, int) {
    const std::string& name = statement.args[1];
    if (!IsVariableName(name) || IsFixedName(name)) return kBadVariableName;
    std::string why;
    std::optional<Variables> store = ReadStore(why);
    // Rewritten from what could not be read, every other value would be lost.
    if (!store) {
        MessageBox("Cannot read " + kStoreFile + ":", why, -1);
        return "the store cannot be read";
    }
    const Variables& variables = Shell().variables;
    const auto found = variables.find(UpperCase(name));
    (*store)[UpperCase(name)] = found == variables.end() ? "" : found->second;
    if (!WriteStore(*store)) {
        MessageBox("Cannot write " + kStoreFile + ":", LastWriteFailure(), -1);
        return "the store cannot be written";
    }
    TraceResult("kept in " + kStoreFile);
    return {};
}

std::string_view RecallStatement(const Statement& statement, int) {
    const std::string& name = statement.args[1];
    if (!IsVariableName(name)) return kBadVariableName;
    std::string why;
    const std::optional<Variables> store = ReadStore(why);
    if (!store) {
        MessageBox("Cannot read " + kStoreFile + ":", why, -1);
        return "the store cannot be read";
    }
    const auto found = store->find(UpperCase(name));
    return SetVariable(name, found == store->end() ? "" : found->second) ? "" : kBadVariableName;
}

}  // namespace zrn
