// SPDX-License-Identifier: MIT
// LOAD: a script into the lowest free slot, its load sub run in place.
#include <algorithm>
#include <vector>

#include "platform/host/Files.h"
#include "script/CallStack.h"
#include "script/Flow.h"
#include "script/RunSub.h"
#include "script/ScriptCache.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "state/FileExists.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Desktop.h"
#include "ui/MessageBox.h"

namespace zrn {

namespace {

// The slots whose load sub LOAD is running, innermost last.
std::vector<int> loading;

struct LoadingSlot {
    explicit LoadingSlot(int slot) { loading.push_back(slot); }
    ~LoadingSlot() { loading.pop_back(); }
    LoadingSlot(const LoadingSlot&) = delete;
    LoadingSlot& operator=(const LoadingSlot&) = delete;
};

int LowestFreeSlot() {
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        if (!SlotInUse(slot)) return slot;
    return 0;
}

}  // namespace

bool WindowBeingLoaded(int slot) {
    return std::find(loading.begin(), loading.end(), slot) != loading.end();
}

LoadOutcome LoadScript(const std::string& givenName) {
    const std::string name = TrimBlanks(givenName);
    if (name.empty()) return LoadOutcome::Done;
    const std::string path = "SCRIPTS\\" + name;
    if (FileExists(path) == 0) {
        TraceResult("message box: script not found");
        MessageBox("A script was not found:", name, -1);
        return LoadOutcome::Done;
    }
    const int newSlot = LowestFreeSlot();
    if (newSlot == 0) {
        TraceResult("message box: 9 scripts are running");
        MessageBox("9 scripts are running. Close", "another script and try again.", -1);
        return LoadOutcome::Done;
    }

    ShellState& shell = Shell();
    const int callingSlot = shell.activeSlot;
    const uint32_t callingLoad = shell.loads[static_cast<size_t>(callingSlot)];
    const bool callerIsScript = SlotInUse(callingSlot);
    // Title, geometry and Modal stay as the free slot held them.
    ScriptSlot& loaded = shell.slots[static_cast<size_t>(newSlot)];
    loaded.FileName = FixedWidth(path, kFileNameWidth);
    ++shell.loads[static_cast<size_t>(newSlot)];
    for (int slot = 1; slot <= kScriptSlots; ++slot) {
        int16_t& zOrder = shell.slots[static_cast<size_t>(slot)].ZOrder;
        if (zOrder != 0) ++zOrder;
    }
    loaded.ZOrder = 1;

    SaveWindowState();
    shell.activeSlot = static_cast<int16_t>(newSlot);
    LoadWindowState();
    {
        const LoadingSlot beingLoaded(newSlot);
        RunSub("script_load", shell.activeSlot);
    }

    // The user may have ended the calling script from the task manager while
    // the load sub ran: its slot is free now and must not get the focus back,
    // or whatever ran next would set up a window nobody owns.
    if (callerIsScript && !SameScriptIn(callingSlot, callingLoad)) {
        if (SlotInUse(newSlot)) DrawWindow(newSlot);
        if (shell.activeSlot != newSlot && SlotInUse(shell.activeSlot))
            DrawWindow(shell.activeSlot);
        return LoadOutcome::CallerEnded;
    }
    // The load sub may have closed its own window or handed over to a modal one.
    if (SlotInUse(shell.activeSlot)) SaveWindowState();
    shell.activeSlot = static_cast<int16_t>(callingSlot);
    LoadWindowState();

    if (SlotInUse(newSlot)) {
        DrawWindow(newSlot);
        DrawWindow(shell.activeSlot);
    }
    return LoadOutcome::Done;
}

std::string_view LoadStatement(const Statement& statement, int fileNumber) {
    if (TrimBlanks(statement.args[1]).empty()) return "no script name";
    // Closing the reader ends the running sub, whose script is gone, and
    // the subs that called it end with it.
    if (LoadScript(statement.args[1]) == LoadOutcome::CallerEnded) {
        CloseScript(fileNumber);
        EndSubChain();
    }
    return {};
}

}  // namespace zrn
