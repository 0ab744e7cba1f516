// Programs: running a command line and finding where we are installed.
#pragma once

#include <optional>
#include <string>

namespace zrn {

// Runs the command line through /bin/sh in the current directory and waits.
// The exit status, or nothing when the interpreter could not be started.
std::optional<int> RunCommandLine(const std::string& commandLine);

// The directory of the running program's own executable.
std::string ProgramDirectory();

// Writes text to the program's standard output (the terminal it was started from).
void WriteStandardOutput(const std::string& text);

// Writes text to the program's standard error.
void WriteStandardError(const std::string& text);

// Reads an environment variable; nothing when unset.
std::optional<std::string> Environment(const char* name);

}  // namespace zrn
