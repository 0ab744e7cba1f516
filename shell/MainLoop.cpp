// SPDX-License-Identifier: MIT
// The main loop: one key and one mouse poll a pass, for ever.
#include "shell/MainLoop.h"

#include "events/Dispatch.h"
#include "events/TaskManager.h"
#include "platform/Mouse.h"
#include "script/Timer.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Desktop.h"
#include "ui/ZOrder.h"

namespace zrn {

namespace {
const Key kKeyTab = "\t";
}

void MainLoop() {
    ShowCursor();
    for (;;) {
        const Key key = Sys().ReadKey();
        if (!key.empty()) HandleKey(key);
        if (MouseButtons() != 0) {
            const int x = MouseX();
            const int y = MouseY();
            DispatchClick(x, y);
            // One dispatch per press, however long it is held.
            while (MouseButtons() != 0) {
            }
        }
        RunDueTimer();
    }
}

// Only F10 and Tab mean anything here; other keys reach the scripts only
// through text-box editing.
void HandleKey(const Key& key) {
    if (key == kKeyF10) {
        TaskManager(OpenedFrom::MainLoop);
        return;
    }
    if (key == kKeyTab) {
        const int active = Shell().activeSlot;
        if (active >= 1 && active <= kScriptSlots &&
            Shell().slots[static_cast<size_t>(active)].Modal == 0)
            NextWindow();
    }
}

void NextWindow() {
    ShellState& shell = Shell();
    const int active = shell.activeSlot;
    if (!SlotInUse(active)) return;
    // By slot number, wrapping round; the active slot itself may be the only one.
    int next = 0;
    for (int slot = active + 1; slot <= kScriptSlots && next == 0; ++slot)
        if (SlotInUse(slot)) next = slot;
    for (int slot = 1; slot <= kScriptSlots && slot <= active && next == 0; ++slot)
        if (SlotInUse(slot)) next = slot;
    if (next == 0 || next == active) return;

    BringToFront(next);
    SaveWindowState();
    const int previous = active;
    shell.activeSlot = static_cast<int16_t>(next);
    LoadWindowState();
    HideCursor();
    DrawWindow(previous);
    DrawWindow(next);
    ShowCursor();
}

}  // namespace zrn
