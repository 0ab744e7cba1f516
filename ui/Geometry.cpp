// SPDX-License-Identifier: MIT
// Window and control rectangles in screen pixels.
#include "ui/Geometry.h"

namespace zrn {

// Turns slot and control records into screen rectangles, all built on WindowRect: ClientRect
// insets it, and a control is offset from the client corner. ControlRect picks the active slot's
// record and hands it to ControlRectIn. Left 100 with Width 50 gives x2 = 150, a column that
// window frames still paint.
ScreenRect WindowRect(const ScriptSlot& slot) {
    return {slot.Left, slot.Top, slot.Left + slot.Width, slot.Top + slot.Height};
}

ScreenRect ClientRect(const ScriptSlot& slot) {
    const ScreenRect window = WindowRect(slot);
    return {window.x1 + 7, window.y1 + 25, window.x2 - 7, window.y2 - 7};
}

ScreenRect TitleBandRect(const ScriptSlot& slot) {
    const ScreenRect window = WindowRect(slot);
    return {window.x1 + 2, window.y1 + 2, window.x2 - 2, window.y1 + 22};
}

bool IsControlNumber(int control) { return control >= 1 && control <= kControls; }

ScreenRect ControlRect(int control) {
    const ShellState& shell = Shell();
    // Slot 0 is an all-zero record, so a table read with no active slot is harmless.
    const int active =
        (shell.activeSlot >= 0 && shell.activeSlot <= kInternalSlot) ? shell.activeSlot : 0;
    return ControlRectIn(shell.slots[static_cast<size_t>(active)],
                         shell.controls[static_cast<size_t>(control)]);
}

ScreenRect ControlRectIn(const ScriptSlot& slot, const ControlRecord& record) {
    const ScreenRect client = ClientRect(slot);
    const int x1 = client.x1 + record.Left;
    const int y1 = client.y1 + record.Top;
    return {x1, y1, x1 + record.Width, y1 + record.Height};
}

int TextBoxMaximumLength(int widthPx) {
    const int room = widthPx - 10;
    // Rounds down on both sides of zero: width 90 leaves 80 and gives 10, while width 5 leaves -5
    // and gives -1, where plain division would give 0.
    return (room >= 0) ? room / 8 : -((-room + 7) / 8);
}

}  // namespace zrn
