// SPDX-License-Identifier: MIT
// RUN: ending the shell with a command line for the launcher to run.
#include "platform/Platform.h"
#include "script/Shutdown.h"
#include "script/Statements.h"
#include "state/State.h"

namespace zrn {

// As GUI.RELOAD: the unload subs run and may veto, then the launcher runs
// the command through /bin/sh and starts the shell again.
std::string_view RunStatement(const Statement& statement, int) {
    const std::string command = TrimBlanks(statement.args[1]);
    if (command.empty()) return "no command line";
    if (Sys().backend().RefuseProgram(command)) return "programs cannot run here";
    Shutdown(-1, -1, command);
    return "a script vetoed the shutdown, or one is running";
}

}  // namespace zrn
