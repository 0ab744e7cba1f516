// The statements of the script language, as the interpreter dispatches them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/Parse.h"

namespace zrn {

// Every statement gets the parsed line and the running sub's reader.
using StatementHandler = void (*)(const Statement& statement, int fileNumber);

void SetControlStatement(const Statement& statement, int fileNumber);
void EraseControlStatement(const Statement& statement, int fileNumber);
void DrawControlStatement(const Statement& statement, int fileNumber);
void SetWindowStatement(const Statement& statement, int fileNumber);
void EraseWindowStatement(const Statement& statement, int fileNumber);
void CenterWindowStatement(const Statement& statement, int fileNumber);
void SetModalStatement(const Statement& statement, int fileNumber);
void DrawWindowStatement(const Statement& statement, int fileNumber);
void ShowCursorStatement(const Statement& statement, int fileNumber);
void HideCursorStatement(const Statement& statement, int fileNumber);
void LoadStatement(const Statement& statement, int fileNumber);
void SleepStatement(const Statement& statement, int fileNumber);
void UnloadStatement(const Statement& statement, int fileNumber);
void ReloadStatement(const Statement& statement, int fileNumber);
void GotoStatement(const Statement& statement, int fileNumber);

// A numeric argument: read, rounded halves to even, clamped to 16 bits.
int16_t NumberArgument(const std::string& argument);

// Opens a slot's script (FileName trimmed at both ends) under a file number.
// False for a name that cannot be a file or a file that cannot be opened.
bool OpenScript(int fileNumber, const std::string& fileName);

}  // namespace zrn
