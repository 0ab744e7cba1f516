// Carrying out one statement line: dispatch on the command word through the
// statement table.
#include "script/Interpreter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "script/Numbers.h"
#include "script/ScriptLines.h"
#include "script/Statements.h"
#include "script/Trace.h"

namespace zrn {

namespace {

using enum ArgumentUse;

constexpr ArgumentEntry kControl{ControlNumber, "control number"};

// Arguments beyond those listed are ignored by the statements.
constexpr std::array<StatementEntry, 15> kStatements{{
    {"GUI.SETCONTROL",
     SetControlStatement,
     7,
     {{kControl,
       {KindWord, "kind"},
       {Text, "text"},
       {Number, "left"},
       {Number, "top"},
       {Number, "width"},
       {Number, "height"}}}},
    {"GUI.ERASECONTROL", EraseControlStatement, 1, {{kControl}}},
    {"GUI.DRAWCONTROL", DrawControlStatement, 1, {{kControl}}},
    {"GUI.SETWINDOW",
     SetWindowStatement,
     5,
     {{{Title, "title"},
       {Number, "left"},
       {Number, "top"},
       {Number, "width"},
       {Number, "height"}}}},
    {"GUI.ERASEWINDOW", EraseWindowStatement, 0, {}},
    {"GUI.CENTERWINDOW", CenterWindowStatement, 0, {}},
    {"GUI.SETMODAL", SetModalStatement, 1, {{{ModalWord, "TRUE or FALSE"}}}},
    {"GUI.DRAWWINDOW", DrawWindowStatement, 0, {}},
    {"GUI.SHOWCURSOR", ShowCursorStatement, 0, {}},
    {"GUI.HIDECURSOR", HideCursorStatement, 0, {}},
    {"LOAD", LoadStatement, 1, {{{ScriptName, "script name"}}}},
    {"SLEEP", SleepStatement, 1, {{{TickCount, "tick count"}}}},
    // Without an argument these end (or restart) the shell.
    {"GUI.UNLOAD", UnloadStatement, 0, {{{UnloadWord, "ME or FALSE"}}}},
    {"GUI.RELOAD", ReloadStatement, 0, {{{UnloadWord, "ME or FALSE"}}}},
    {"GOTO", GotoStatement, 1, {{{Label, "label"}}}},
}};

}  // namespace

std::span<const StatementEntry> StatementTable() { return kStatements; }

const StatementEntry* FindStatement(std::string_view word) {
    const auto found =
        std::find_if(kStatements.begin(), kStatements.end(),
                     [&](const StatementEntry& entry) { return entry.word == word; });
    return found == kStatements.end() ? nullptr : &*found;
}

int16_t NumberArgument(const std::string& argument) { return RoundToInt(ReadNumber(argument)); }

void ExecuteLine(const std::string& line, int fileNumber) {
    const Statement statement = ParseStatement(line);
    const StatementEntry* entry = FindStatement(statement.command);
    // Label lines, misspelt words and stray text match nothing and do nothing.
    if (!entry) {
        // Telling a label from stray text costs a scan, worth it only for the trace.
        if (!Tracing()) return;
        const std::string_view why = statement.command.empty() ? "blank line"
                                     : LabelName(line)         ? "label line"
                                                               : "unknown statement";
        TraceStatement(statement.filled.empty() ? line : statement.filled, fileNumber, why);
        return;
    }
    // The trace shows the line as it ran: placeholders filled in.
    StatementTrace trace(statement.filled.empty() ? line : statement.filled, fileNumber);
    trace.Done(entry->handler(statement, fileNumber));
}

}  // namespace zrn
