// The statements of the script language, as the interpreter dispatches them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/Language.h"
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

// A numeric argument: read, rounded halves to even, clamped to 16 bits.
int16_t NumberArgument(const std::string& argument);

// Opens a slot's script (FileName trimmed at both ends) under a file number.
// False for a name that cannot be a file or a file that cannot be opened.
bool OpenScript(int fileNumber, const std::string& fileName);

}  // namespace zrn
