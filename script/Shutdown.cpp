// SPDX-License-Identifier: MIT
// Shutdown: unload subs (which may veto), clean up, hand off to the launcher.
#include "script/Shutdown.h"

#include "platform/Platform.h"
#include "platform/host/FileFailure.h"
#include "platform/host/Files.h"
#include "platform/host/OwnDirectory.h"
#include "script/RunSub.h"
#include "state/LeftoverFiles.h"
#include "state/ShellStatus.h"
#include "state/StartToken.h"
#include "state/State.h"
#include "ui/MessageBox.h"

namespace zrn {

namespace {

const std::string kRunRequestFile = "CACHE\\RUN.DAT";

// Clears the running-shutdown mark however the unload round ends: a veto
// returns, a message box or the task manager may end the program instead.
struct UnloadRound {
    UnloadRound() { Shell().shuttingDown = true; }
    ~UnloadRound() { Shell().shuttingDown = false; }
    UnloadRound(const UnloadRound&) = delete;
    UnloadRound& operator=(const UnloadRound&) = delete;
};

// True when a script vetoed: every later slot keeps its script unasked.
bool RunUnloadSubs() {
    UnloadRound round;
    for (int slot = 1; slot <= kScriptSlots; ++slot) {
        if (!SlotInUse(slot)) continue;
        RunSub("script_unload", slot);
        if (Shell().cancel == -1) return true;
    }
    return false;
}

// True when the line was written whole; the cache is made for it if need be.
bool WriteRunRequest(const std::string& line) {
    if (!PrepareOwnDirectory(Shell().homeOnHost, kCacheDirectory)) return false;
    const int number = FreeFile();
    if (!OpenFile(number, kRunRequestFile, FileMode::Output)) return false;
    const bool written = WriteLine(number, line);
    return CloseFile(number) && written;
}

// Committed from here: failures of the clean-up are ignored. True when an
// exit marker was asked for but could not be written. A request that cannot
// be written is lost: the shell just starts again.
bool CleanUpForTheLauncher(int16_t restart, const std::string& runRequest) {
    DeleteLeftoverFiles(Shell().homeOnHost);
    const bool leftWithoutMarker = restart == 0 && !WriteRunRequest(kStartToken);
    // The user asked for the command: losing it in silence would look like
    // a restart that forgot it.
    if (restart != 0 && !runRequest.empty() && !WriteRunRequest(runRequest))
        MessageBox("Cannot write " + kRunRequestFile + ":", LastWriteFailure(), -1);
    Sys().OpenText();
    Sys().text.SetColours(7, 0);
    Sys().text.Clear();
    return leftWithoutMarker;
}

}  // namespace

void Shutdown(int16_t runUnload, int16_t restart, const std::string& runRequest) {
    ShellState& shell = Shell();
    // An unload sub asking for a shutdown of its own would start the round
    // again from slot 1, and one that asks every time would nest without
    // end; the running shutdown goes on instead. A request that runs no
    // unload subs (the task manager's exit) is still honoured.
    if (shell.shuttingDown && runUnload == -1) return;

    shell.cancel = 0;
    if (runUnload == -1 && RunUnloadSubs()) return;

    // An Exit whose marker could not be written says so in the status, or
    // the launcher would start the shell again and the user could never leave.
    const bool leftWithoutMarker = CleanUpForTheLauncher(restart, runRequest);
    Sys().EndProgram(leftWithoutMarker ? kExitWithoutMarkerStatus : 0);
}

void ShutdownOnSignal(int signal) {
    // The launcher ends on the status whether or not the marker was written.
    CleanUpForTheLauncher(0, {});
    Sys().EndProgram(128 + signal);
}

}  // namespace zrn
