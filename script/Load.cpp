// LOAD: a script into the lowest free slot, its load sub run in place.
#include "events/WindowState.h"
#include "script/Flow.h"
#include "script/RunSub.h"
#include "script/Statements.h"
#include "shell/MessageBox.h"
#include "shell/StartUp.h"
#include "shell/State.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

int LowestFreeSlot() {
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        if (!SlotInUse(slot)) return slot;
    return 0;
}

}  // namespace

void LoadScript(const std::string& givenName) {
    const std::string name = TrimBlanks(givenName);
    if (name.empty()) return;
    const std::string path = "SCRIPTS\\" + name;
    if (FileExists(path) == 0) {
        MessageBox("A script was not found:", name, -1);
        return;
    }
    const int newSlot = LowestFreeSlot();
    if (newSlot == 0) {
        MessageBox("9 scripts are running. Close", "another script and try again.", -1);
        return;
    }

    ShellState& shell = Shell();
    const int callingSlot = shell.activeSlot;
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
    RunSub("script_load", shell.activeSlot);
    // The load sub may have closed its own window or handed over to a modal one.
    if (SlotInUse(shell.activeSlot)) SaveWindowState();
    shell.activeSlot = static_cast<int16_t>(callingSlot);
    LoadWindowState();

    if (SlotInUse(newSlot)) {
        DrawWindow(newSlot);
        DrawWindow(shell.activeSlot);
    }
}

std::string_view LoadStatement(const Statement& statement, int) {
    if (TrimBlanks(statement.args[1]).empty()) return "no script name";
    LoadScript(statement.args[1]);
    return {};
}

}  // namespace zrn
