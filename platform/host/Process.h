// SPDX-License-Identifier: MIT
// Programs: running a command line and finding where we are installed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zrn {

enum class CommandStart {
    Ran,            // the status is the command's
    TooLong,        // the system refused a command line of this length
    NoInterpreter,  // /bin/sh could not be started
    Interrupted,    // not started: an end signal had been caught
};

struct CommandResult {
    CommandStart start = CommandStart::NoInterpreter;
    int status = 0;
};

// Runs the command line through /bin/sh in the current directory and waits.
// End signals caught meanwhile (CatchEndSignalsForChild) go on to /bin/sh.
CommandResult RunCommandLine(const std::string& commandLine);

// Runs a program directly (no interpreter between) with these arguments
// after its own name and these entries ("NAME=value") put into its
// environment, and waits. A program that cannot be started ends as /bin/sh
// reports one: status 127 when it is not there, 126 when it cannot be run.
// End signals go on to it as for RunCommandLine.
CommandResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// One word for /bin/sh, whatever the bytes: single quotes, with each quote
// closed, escaped and reopened.
std::string QuoteForShell(const std::string& text);

// The directory of the running program's own executable.
std::string ProgramDirectory();

// Writes text to the program's standard output (the terminal it was started from).
void WriteStandardOutput(const std::string& text);

// Writes text to the program's standard error.
void WriteStandardError(const std::string& text);

// Reads an environment variable; nothing when unset.
std::optional<std::string> Environment(const char* name);

}  // namespace zrn
