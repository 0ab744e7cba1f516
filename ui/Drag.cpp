// SPDX-License-Identifier: MIT
// Moving a window by its title bar: dashed outlines while a button is held.
#include "ui/Drag.h"

#include <algorithm>
#include <cstdint>

#include "platform/Mouse.h"
#include "platform/Platform.h"
#include "state/State.h"
#include "ui/Desktop.h"
#include "ui/Geometry.h"

namespace zrn {

namespace {

constexpr uint16_t kDashed = 0xF0F0;
constexpr int kDraggedColour = 7;
constexpr int kOtherColour = 8;

void DrawOutline(const ScriptSlot& slot, int colour, uint16_t mask) {
    const ScreenRect r = WindowRect(slot);
    Sys().graphics.Outline(r.x1, r.y1, r.x2, r.y2, colour, mask);
}

void DrawOtherOutlines(int dragged) {
    for (int i = 1; i <= kScriptSlots; ++i)
        if (i != dragged && SlotInUse(i))
            DrawOutline(Shell().slots[static_cast<size_t>(i)], kOtherColour, kDashed);
}

int16_t ToField(int value) {
    return static_cast<int16_t>(std::clamp(value, int{INT16_MIN}, int{INT16_MAX}));
}

}  // namespace

void DragWindow(int slotNumber) {
    if (slotNumber < 1 || slotNumber > kScriptSlots) return;
    ShellState& shell = Shell();
    ScriptSlot& slot = shell.slots[static_cast<size_t>(slotNumber)];

    HideCursor();
    const int grabX = MouseX() - slot.Left;
    const int grabY = MouseY() - slot.Top;
    Sys().graphics.FillBox(0, 0, kScreenWidthPx - 1, kScreenHeightPx - 1, shell.desktopColour);
    DrawOutline(slot, kDraggedColour, kDashed);
    DrawOtherOutlines(slotNumber);
    ShowCursor();

    do {
        const int x = MouseX();
        const int y = MouseY();
        if (slot.Left + grabX != x || slot.Top + grabY != y) {
            HideCursor();
            DrawOutline(slot, shell.desktopColour, 0xFFFF);
            // No limits: the window may go partly off the screen.
            slot.Left = ToField(x - grabX);
            slot.Top = ToField(y - grabY);
            // The erase may have cut through the others' outlines.
            DrawOtherOutlines(slotNumber);
            DrawOutline(slot, kDraggedColour, kDashed);
            ShowCursor();
        }
    } while (MouseButtons() != 0);

    // Every outline lies under its own window's outer frame lines, so the
    // repaint covers them all without clearing first.
    HideCursor();
    RedrawDesktop();
    ShowCursor();
}

}  // namespace zrn
