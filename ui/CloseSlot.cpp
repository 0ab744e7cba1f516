// SPDX-License-Identifier: MIT
// Closing a slot: its record emptied, the windows above it moved down, the next one active.
#include "ui/CloseSlot.h"

#include "platform/Platform.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Desktop.h"

namespace zrn {

void CloseSlot(int slot, int16_t redraw) {
    ShellState& shell = Shell();
    if (slot < 1 || slot > kInternalSlot) return;
    if (slot != shell.activeSlot)
        SaveWindowState();
    else
        ClearTables(shell);

    ScriptSlot& closed = shell.slots[static_cast<size_t>(slot)];
    const int16_t closedZOrder = closed.ZOrder;
    closed.FileName = FixedWidth("", kFileNameWidth);
    closed.Title = FixedWidth("", kTitleWidth);
    closed.Modal = closed.Left = closed.Top = closed.Width = closed.Height = 0;
    // A slot that was not on the desktop (slot 10) moves no window: taking
    // one from every window would push the topmost one off the desktop.
    for (int other = 1; other <= kScriptSlots && closedZOrder > 0; ++other) {
        int16_t& zOrder = shell.slots[static_cast<size_t>(other)].ZOrder;
        if (zOrder > closedZOrder) --zOrder;
    }
    closed.ZOrder = 0;
    shell.parked[static_cast<size_t>(slot)].reset();
    shell.timerTicks[static_cast<size_t>(slot)] = 0;  // a timer belongs to its script
    // A script ended in the middle of its drawing (from the task manager,
    // say) would otherwise leave the pointer hidden for good.
    for (int16_t& hides = shell.cursorHides[static_cast<size_t>(slot)]; hides > 0; --hides)
        ShowCursor();

    int next = 0;
    for (int other = 1; other <= kScriptSlots; ++other)
        if (shell.slots[static_cast<size_t>(other)].ZOrder == 1) next = other;
    if (next == 0) {
        shell.activeSlot = kInternalSlot;
    } else {
        shell.activeSlot = static_cast<int16_t>(next);
        LoadWindowState();
        if (redraw == -1) DrawWindow(next);
    }
    DeleteStateFiles(slot);
}

}  // namespace zrn
