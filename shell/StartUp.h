// SPDX-License-Identifier: MIT
// The shell's entry and start-up.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

inline constexpr int16_t kStartUpSucceeded = -1;

// Opens the screen, greets, checks the mouse, prepares the cache, runs the
// autorun script and paints the desktop. -1 or an error number.
int16_t StartUp();

// The whole shell for a command-line tail; ends through EndProgram.
[[noreturn]] void ShellMain(const std::string& commandTail);

// When no window can be opened at all: the command-line notice, or the
// reason on standard error, and the program's exit status (kNoWindowStatus
// for a refused window, so that the launcher stops).
int ShellWithoutScreen(const std::string& commandTail, const std::string& reason);

}  // namespace zrn
