// SPDX-License-Identifier: MIT
// The script language as data: statement words and their arguments, control
// kinds and the event subs they run. The interpreter dispatches on these
// tables and the checker reads them, so both know one language.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "script/Parse.h"
#include "state/State.h"

namespace zrn {

// Every statement gets the parsed line and the running sub's reader. It
// gives back "" when it acted, or why it did nothing (for the trace).
using StatementHandler = std::string_view (*)(const Statement& statement, int fileNumber);

// How a statement reads one of its arguments.
enum class ArgumentUse {
    Absent,         // past the statement's last argument
    ControlNumber,  // a number 1 to 15
    KindWord,       // upper-cased, not trimmed
    Text,           // taken as it stands
    Title,          // text cut to the title's width
    Number,         // read as a number, rounded
    TickCount,      // SLEEP's count
    ModalWord,      // TRUE or FALSE, trimmed
    ScriptName,     // a file under SCRIPTS\, trimmed
    UnloadWord,     // ME, FALSE or anything else, not trimmed
    Label,          // a label name, trimmed and upper-cased
    VariableName,  // a variable the statement sets: 1 to 32 letters, digits and "_", a letter first
    KeptVariable,  // a variable the statement reads (STORE), named as above
    Expression,    // CALC's arithmetic
    Comparison,    // IF's =, <>, <, >, <= or >=
    Operand,       // IF's sides: numbers when both read wholly as numbers, else text
    TimerTicks,    // GUI.TIMER's period, 0 to stop
    CommandLine,   // RUN's command for /bin/sh
    SubName,       // CALL's sub of the running file, trimmed
    FormatNumber,  // TEXT.FORMAT's number, read wholly as a number
    Decimals,      // TEXT.FORMAT's decimals, 0 to 10
    Separator,     // a list's separator: one character
};

// Which language a statement belongs to: the 0.9.4 language, or the
// extension that ZRN_EXTENSIONS=off switches off (its words then do nothing).
enum class Level { Original, Extension };

struct ArgumentEntry {
    ArgumentUse use = ArgumentUse::Absent;
    std::string_view name;  // for messages: "left", "control number"
};

constexpr size_t kMostStatementArguments = kMaxArguments;

struct StatementEntry {
    std::string_view word;  // upper-case
    StatementHandler handler;
    int fewestArguments;  // a line may leave out the ones after these
    std::array<ArgumentEntry, kMostStatementArguments> arguments;
    Level level = Level::Original;

    int MostArguments() const {
        int count = 0;
        while (count < static_cast<int>(arguments.size()) &&
               arguments[static_cast<size_t>(count)].use != ArgumentUse::Absent)
            ++count;
        return count;
    }
};

// The statements in dispatch order.
std::span<const StatementEntry> StatementTable();
// The entry for an upper-cased command word; nothing for a word of no statement.
const StatementEntry* FindStatement(std::string_view word);
// The same, leaving out the extension's words while it is switched off.
const StatementEntry* FindRunnableStatement(std::string_view word);

struct KindEntry {
    std::string_view word;  // upper-case
    ControlKind kind;
    std::string_view forcedSize;   // width and height, or empty
    std::string_view eventSuffix;  // what a click on it runs after "control" + n, or empty
};

std::span<const KindEntry> KindTable();
// The entry for an upper-cased kind word (not trimmed); nothing for any other.
const KindEntry* FindKind(std::string_view word);

// The event sub a control of this kind runs, "control" + n + suffix; "" for
// a kind no event refers to.
std::string EventSubFor(int control, int16_t kind);
// The subs the shell runs by name besides the control events.
inline constexpr std::array<std::string_view, 3> kFixedSubs{"script_load", "script_unload",
                                                            "window_click"};
// The sub GUI.TIMER runs, an extension's.
inline constexpr std::string_view kTimerSub = "timer_tick";

// IF's comparison words (=, <>, <, >, <=, >=), blanks around them allowed.
bool IsComparisonWord(const std::string& word);

// A control statement's argument 1 as a control number 1..15; nothing for
// anything else, including numbers that pass the range test but round to 0.
std::optional<size_t> ControlNumberOf(const std::string& argument);
// The same with 0 for nothing: a plain number comes back in a register,
// where the optional goes through memory (it is asked at every such line).
size_t ControlIndexOf(const std::string& argument);
// The same for a statement's argument 1, read once for the statement.
size_t ControlIndexOf(const Statement& statement);

}  // namespace zrn
