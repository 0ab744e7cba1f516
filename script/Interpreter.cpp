// Carrying out one statement line: dispatch on the command word.
#include "script/Interpreter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "script/Numbers.h"
#include "script/Statements.h"

namespace zrn {

namespace {

struct StatementWord {
    std::string_view word;
    StatementHandler handler;
};

constexpr std::array<StatementWord, 15> kStatements{{
    {"GUI.SETCONTROL", SetControlStatement},
    {"GUI.ERASECONTROL", EraseControlStatement},
    {"GUI.DRAWCONTROL", DrawControlStatement},
    {"GUI.SETWINDOW", SetWindowStatement},
    {"GUI.ERASEWINDOW", EraseWindowStatement},
    {"GUI.CENTERWINDOW", CenterWindowStatement},
    {"GUI.SETMODAL", SetModalStatement},
    {"GUI.DRAWWINDOW", DrawWindowStatement},
    {"GUI.SHOWCURSOR", ShowCursorStatement},
    {"GUI.HIDECURSOR", HideCursorStatement},
    {"LOAD", LoadStatement},
    {"SLEEP", SleepStatement},
    {"GUI.UNLOAD", UnloadStatement},
    {"GUI.RELOAD", ReloadStatement},
    {"GOTO", GotoStatement},
}};

}  // namespace

int16_t NumberArgument(const std::string& argument) { return RoundToInt(ReadNumber(argument)); }

void ExecuteLine(const std::string& line, int fileNumber) {
    const Statement statement = ParseStatement(line);
    // Label lines, misspelt words and stray text match nothing and do nothing.
    const auto found =
        std::find_if(kStatements.begin(), kStatements.end(),
                     [&](const StatementWord& entry) { return entry.word == statement.command; });
    if (found != kStatements.end()) found->handler(statement, fileNumber);
}

}  // namespace zrn
