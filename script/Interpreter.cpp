// SPDX-License-Identifier: MIT
// Carrying out one statement line: dispatch on the command word through the
// statement table.
#include "script/Interpreter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "script/CallStack.h"
#include "script/Numbers.h"
#include "script/ScriptLines.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "script/Values.h"
#include "ui/MessageBox.h"

namespace zrn {

namespace {

using enum ArgumentUse;

// Rows used by several statements share these entries. A row names its arguments in order, and the
// array's remaining elements stay value-initialised as Absent, which is where MostArguments stops
// counting: TEXT.LEN's two entries give 2, and CALL's sub name with nine values gives 10.
constexpr ArgumentEntry kControl{ControlNumber, "control number"};
constexpr ArgumentEntry kVariable{VariableName, "variable name"};
constexpr ArgumentEntry kValue{Text, "value"};
constexpr ArgumentEntry kText{Text, "text"};
constexpr ArgumentEntry kList{Text, "list"};
constexpr ArgumentEntry kItem{Number, "item number"};
constexpr ArgumentEntry kSeparator{Separator, "separator"};
constexpr ArgumentEntry kKept{KeptVariable, "variable name"};
// Rows that leave the level out get Level::Original from StatementEntry's default, so a new
// extension word must name this one or it would keep running while the extension is switched off.
constexpr Level kExtension = Level::Extension;

// Arguments beyond those listed are ignored by the statements.
constexpr std::array<StatementEntry, 42> kStatements{{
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
    {"SET", SetStatement, 2, {{kVariable, {Text, "value"}}}, kExtension},
    {"GUI.GETCONTROL", GetControlStatement, 2, {{kVariable, kControl}}, kExtension},
    {"GUI.GETCHECKED", GetCheckedStatement, 2, {{kVariable, kControl}}, kExtension},
    {"CALC", CalcStatement, 2, {{kVariable, {Expression, "expression"}}}, kExtension},
    {"IF",
     IfStatement,
     4,
     {{{Operand, "left"}, {Comparison, "comparison"}, {Operand, "right"}, {Label, "label"}}},
     kExtension},
    {"GUI.TIMER", TimerStatement, 1, {{{TimerTicks, "tick count"}}}, kExtension},
    {"STORE", StoreStatement, 1, {{{KeptVariable, "variable name"}}}, kExtension},
    {"RECALL", RecallStatement, 1, {{kVariable}}, kExtension},
    {"GUI.MESSAGE", MessageStatement, 1, {{{Text, "text"}}}, kExtension},
    {"RUN", RunStatement, 1, {{{CommandLine, "command line"}}}, kExtension},
    {"CALL",
     CallStatement,
     1,
     {{{SubName, "sub name"},
       kValue,
       kValue,
       kValue,
       kValue,
       kValue,
       kValue,
       kValue,
       kValue,
       kValue}},
     kExtension},
    {"RETURN", ReturnStatement, 0, {}, kExtension},
    {"TEXT.LEN", TextLenStatement, 2, {{kVariable, kText}}, kExtension},
    {"TEXT.MID",
     TextMidStatement,
     3,
     {{kVariable, kText, {Number, "start"}, {Number, "count"}}},
     kExtension},
    {"TEXT.FIND", TextFindStatement, 3, {{kVariable, kText, {Text, "part"}}}, kExtension},
    {"TEXT.REPLACE",
     TextReplaceStatement,
     4,
     {{kVariable, kText, {Text, "old"}, {Text, "new"}}},
     kExtension},
    {"TEXT.UPPER", TextUpperStatement, 2, {{kVariable, kText}}, kExtension},
    {"TEXT.LOWER", TextLowerStatement, 2, {{kVariable, kText}}, kExtension},
    {"TEXT.TRIM", TextTrimStatement, 2, {{kVariable, kText}}, kExtension},
    {"TEXT.FORMAT",
     TextFormatStatement,
     3,
     {{kVariable, {FormatNumber, "number"}, {Decimals, "decimals"}}},
     kExtension},
    {"TEXT.ISNUM", TextIsNumStatement, 2, {{kVariable, kText}}, kExtension},
    {"TEXT.ITEM", TextItemStatement, 3, {{kVariable, kList, kItem, kSeparator}}, kExtension},
    {"TEXT.COUNT", TextCountStatement, 2, {{kVariable, kList, kSeparator}}, kExtension},
    {"TEXT.DELETE", TextDeleteStatement, 3, {{kVariable, kList, kItem, kSeparator}}, kExtension},
    {"GUI.SETCHECKED", SetCheckedStatement, 2, {{kControl, {Number, "value"}}}, kExtension},
    {"GUI.ASK", AskStatement, 2, {{kVariable, {Text, "text"}}}, kExtension},
    {"LOCAL",
     LocalStatement,
     1,
     {{kKept, kKept, kKept, kKept, kKept, kKept, kKept, kKept, kKept, kKept}},
     kExtension},
}};

}  // namespace

std::span<const StatementEntry> StatementTable() { return kStatements; }

// An exact, case-sensitive match against the upper-case words: "GOTO" finds its row, "goto" finds
// none. The pointer leads into the constant table, so callers may keep it and must not free it.
const StatementEntry* FindStatement(std::string_view word) {
    const auto found =
        std::find_if(kStatements.begin(), kStatements.end(),
                     [&](const StatementEntry& entry) { return entry.word == word; });
    return found == kStatements.end() ? nullptr : &*found;
}

// Asks the switch at each call. With the extension off, "CALC" gives nullptr just as a misspelt
// word does, while "LOAD" still gives its row.
const StatementEntry* FindRunnableStatement(std::string_view word) {
    const StatementEntry* entry = FindStatement(word);
    if (entry && entry->level == Level::Extension && !Shell().extensions) return nullptr;
    return entry;
}

int16_t ReadNumberArgument(const std::string& argument) { return RoundToInt(ReadNumber(argument)); }

// Names the script in the active slot, which need not be the file the reader has open. The
// reader's own path is the fallback for when the active slot holds no script.
std::string MistakeFileName(int fileNumber) {
    const ShellState& shell = Shell();
    const int active = shell.activeSlot;
    // The range test comes first so that SlotInUse and the slots array see only 1 to kScriptSlots;
    // an active slot of 0 goes straight to the fallback.
    if (active >= 1 && active <= kScriptSlots && SlotInUse(active))
        return TrimRight(shell.slots[static_cast<size_t>(active)].FileName);
    return OpenedPath(fileNumber);
}

// Shows the message and then ends the running sub along with the subs that called it. Handlers
// return "" after calling this, since the reason has already gone to the trace here.
void ScriptMistake(std::string_view reason, const std::string& line1, const std::string& fileName) {
    TraceResult(std::string("message box: ").append(reason));
    MessageBox(line1, fileName, -1);
    EndSubChain();
}

PlaceholderValues ShellPlaceholders() {
    const ShellState& shell = Shell();
    // The clock is passed as functions, not as text read here, so building the values does not
    // itself ask for the time or date.
    PlaceholderValues values{[] { return Sys().TimeText(); }, [] { return Sys().DateText(); }};
    if (shell.extensions) {
        values.ticks = [] { return std::to_string(Sys().TicksSinceMidnight()); };
        // A pointer to the shell's own variables, not a copy: a SET on an earlier line shows in
        // the next one, and the values must not be used beyond the shell state's life.
        values.variables = &shell.variables;
    }
    return values;
}

// Prepares the line in two passes: the placeholders go in while it is parsed, and the variables'
// values once the command word has found its row, because InsertValues works from that row.
// ExecuteParsed then carries it out.
void ExecuteLine(const std::string& line, int fileNumber) {
    // The trace shows the line as it ran: what each placeholder stood for.
    std::vector<Placeholder> replaced;
    Statement statement =
        ParseStatement(line, ShellPlaceholders(), Tracing() ? &replaced : nullptr);
    const StatementEntry* entry = FindRunnableStatement(statement.command);
    // The extension is tested again because a word of the original language has a row either way;
    // with the switch off its arguments stay as parsed.
    if (entry && Shell().extensions)
        InsertValues(statement, *entry, Shell().variables, Tracing() ? &replaced : nullptr);
    ExecuteParsed(statement, entry, line, fileNumber, replaced);
}

void ExecuteParsed(const Statement& statement, const StatementEntry* entry, const std::string& line,
                   int fileNumber, const std::vector<Placeholder>& replaced) {
    // A caller may hand over a row from FindStatement, which ignores the switch. Dropping it here
    // makes a statement prepared earlier do nothing while the extension is off, as ExecuteLine
    // would.
    if (entry && entry->level == Level::Extension && !Shell().extensions) entry = nullptr;
    // Without a trace the handler's reason for doing nothing has no reader and is dropped.
    if (entry && !Tracing()) {
        entry->handler(statement, fileNumber);
        return;
    }
    // Label lines, misspelt words and stray text match nothing and do nothing.
    if (!entry) {
        // Telling a label from stray text costs a scan, worth it only for the trace.
        if (!Tracing()) return;
        // The tests run in order, so the raw line is scanned for a label only when its word is
        // neither empty nor REM. A label line without a name still counts as one, since LabelName
        // then gives an empty name rather than nothing.
        const std::string_view why = statement.command.empty()    ? "blank line"
                                     : statement.command == "REM" ? "comment line"
                                     : LabelName(line)            ? "label line"
                                                                  : "unknown statement";
        TraceStatement(line, fileNumber, why);
        return;
    }
    // Set up before the handler runs, so it already exists when the handler reports through
    // TraceResult or, as LOAD does, runs a whole sub with statements of its own. Done gets the
    // handler's answer, "" when it acted.
    StatementTrace trace(line, fileNumber, replaced);
    trace.Done(entry->handler(statement, fileNumber));
}

}  // namespace zrn
