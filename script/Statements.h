// SPDX-License-Identifier: MIT
// The statements of the script language, as the interpreter dispatches them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/Language.h"
#include "script/Numbers.h"
#include "script/Parse.h"

namespace zrn {

std::string_view SetControlStatement(const Statement& statement, int fileNumber);
std::string_view EraseControlStatement(const Statement& statement, int fileNumber);
std::string_view DrawControlStatement(const Statement& statement, int fileNumber);
std::string_view SetWindowStatement(const Statement& statement, int fileNumber);
std::string_view EraseWindowStatement(const Statement& statement, int fileNumber);
std::string_view CenterWindowStatement(const Statement& statement, int fileNumber);
std::string_view SetModalStatement(const Statement& statement, int fileNumber);
std::string_view DrawWindowStatement(const Statement& statement, int fileNumber);
std::string_view ShowCursorStatement(const Statement& statement, int fileNumber);
std::string_view HideCursorStatement(const Statement& statement, int fileNumber);
std::string_view LoadStatement(const Statement& statement, int fileNumber);
std::string_view SleepStatement(const Statement& statement, int fileNumber);
std::string_view UnloadStatement(const Statement& statement, int fileNumber);
std::string_view ReloadStatement(const Statement& statement, int fileNumber);
std::string_view GotoStatement(const Statement& statement, int fileNumber);
std::string_view SetStatement(const Statement& statement, int fileNumber);
std::string_view GetControlStatement(const Statement& statement, int fileNumber);
std::string_view GetCheckedStatement(const Statement& statement, int fileNumber);
std::string_view CalcStatement(const Statement& statement, int fileNumber);
std::string_view IfStatement(const Statement& statement, int fileNumber);
std::string_view TimerStatement(const Statement& statement, int fileNumber);
std::string_view StoreStatement(const Statement& statement, int fileNumber);
std::string_view RecallStatement(const Statement& statement, int fileNumber);
std::string_view MessageStatement(const Statement& statement, int fileNumber);
std::string_view RunStatement(const Statement& statement, int fileNumber);
std::string_view CallStatement(const Statement& statement, int fileNumber);
std::string_view ReturnStatement(const Statement& statement, int fileNumber);
std::string_view LocalStatement(const Statement& statement, int fileNumber);
std::string_view TextLenStatement(const Statement& statement, int fileNumber);
std::string_view TextMidStatement(const Statement& statement, int fileNumber);
std::string_view TextFindStatement(const Statement& statement, int fileNumber);
std::string_view TextReplaceStatement(const Statement& statement, int fileNumber);
std::string_view TextUpperStatement(const Statement& statement, int fileNumber);
std::string_view TextLowerStatement(const Statement& statement, int fileNumber);
std::string_view TextTrimStatement(const Statement& statement, int fileNumber);
std::string_view TextFormatStatement(const Statement& statement, int fileNumber);
std::string_view TextIsNumStatement(const Statement& statement, int fileNumber);
std::string_view TextItemStatement(const Statement& statement, int fileNumber);
std::string_view TextCountStatement(const Statement& statement, int fileNumber);
std::string_view TextDeleteStatement(const Statement& statement, int fileNumber);
std::string_view SetCheckedStatement(const Statement& statement, int fileNumber);
std::string_view AskStatement(const Statement& statement, int fileNumber);

// A numeric argument: read, rounded halves to even, clamped to 16 bits.
int16_t ReadNumberArgument(const std::string& argument);
inline int16_t NumberArgument(const std::string& argument) {
    // Most arguments are a few digits as written, which read as themselves.
    if (const std::optional<int> digits = ShortDigits(argument))
        return static_cast<int16_t>(*digits);
    return ReadNumberArgument(argument);
}
// The same for argument `i` of a statement, read once for the statement.
inline int16_t NumberArgument(const Statement& statement, size_t i) {
    const uint16_t bit = static_cast<uint16_t>(1u << i);
    if ((statement.numbersRead & bit) == 0) {
        statement.numbers[i] = NumberArgument(statement.args[i]);
        statement.numbersRead |= bit;
    }
    return statement.numbers[i];
}

// The file name a script mistake's message box names: the active slot's,
// or the running reader's while no script window is active.
std::string MistakeFileName(int fileNumber);

// A script mistake that ends the running sub and every sub that called it:
// its reason on the trace, then the message box (`line1`, the file name).
void ScriptMistake(std::string_view reason, const std::string& line1, const std::string& fileName);

}  // namespace zrn
