// SPDX-License-Identifier: MIT
// The desktop: the version line and every window, back to front.
#include "ui/Desktop.h"

#include "platform/Platform.h"
#include "platform/TextHelpers.h"
#include "state/State.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/Icon.h"
#include "ui/MessageBox.h"
#include "ui/Text.h"

namespace zrn {

namespace {

constexpr int kVersionLineX = 461;
constexpr int kVersionLineY = 465;
constexpr int kTopLevel = 9;  // the bottom of the stacking order

bool HoldsWindow(int slot) { return slot >= 1 && slot <= kScriptSlots && SlotInUse(slot); }

void DrawFrame(const ScreenRect& w, int clientColour) {
    GraphicsScreen& screen = Sys().graphics;
    screen.FillBox(w.x1 + 2, w.y1 + 2, w.x2 - 2, w.y2 - 2, 0);
    screen.Line(w.x1, w.y1, w.x2 - 1, w.y1, 15);
    screen.Line(w.x1, w.y1 + 1, w.x1, w.y2 - 1, 15);
    screen.Line(w.x2, w.y1, w.x2, w.y2, 0);
    screen.Line(w.x1, w.y2, w.x2 - 1, w.y2, 0);
    screen.Line(w.x2 - 1, w.y1 + 1, w.x2 - 1, w.y2 - 1, 8);
    screen.Line(w.x1 + 1, w.y2 - 1, w.x2 - 2, w.y2 - 1, 8);
    screen.Line(w.x1 + 1, w.y1 + 1, w.x2 - 2, w.y1 + 1, 7);
    screen.Line(w.x1 + 1, w.y1 + 2, w.x1 + 1, w.y2 - 2, 7);
    screen.Outline(w.x1 + 5, w.y1 + 23, w.x2 - 5, w.y2 - 5, 8);
    screen.Outline(w.x1 + 6, w.y1 + 24, w.x2 - 6, w.y2 - 6, 7);
    screen.FillBox(w.x1 + 7, w.y1 + 25, w.x2 - 7, w.y2 - 7, clientColour);
}

// The client area, corrected only where it leaves the screen's top-left or
// bottom-right; the screen layer refuses what is left if it still misses
// the screen, and the controls are then drawn without a clip.
void ClipToClient(const ScriptSlot& slot) {
    ScreenRect c = ClientRect(slot);
    if (c.x1 < 0) c.x1 = 0;
    if (c.y1 < 0) c.y1 = 0;
    if (c.x2 > kScreenWidthPx - 1) c.x2 = kScreenWidthPx - 1;
    if (c.y2 > kScreenHeightPx - 1) c.y2 = kScreenHeightPx - 1;
    Sys().graphics.ResetClip();
    Sys().graphics.SetClip(c.x1, c.y1, c.x2, c.y2);
}

// An icon whose file is missing is reported once: its text is cleared
// before the message box, whose repaint then passes over it in silence.
void DrawControls() {
    ShellState& shell = Shell();
    for (int v = 1; v <= kControls; ++v) {
        const ControlRecord& record = shell.controls[static_cast<size_t>(v)];
        switch (record.Kind) {
            case kButton:
                DrawButton(v, ButtonLook::Raised);
                break;
            case kTextBox:
                if (record.Width > 0 && record.Height > 0) DrawTextBox(v, Caret::Hidden);
                break;
            case kLabel:
                DrawLabel(v);
                break;
            case kIcon: {
                const std::string fileName = TrimRight(shell.controlText[static_cast<size_t>(v)]);
                if (fileName.empty()) break;
                // The file is there when it can be read, as FileExists tests it.
                if (DrawIconFromFile(v) == IconFile::Read) break;
                shell.controlText[static_cast<size_t>(v)].clear();
                MessageBox("An icon was not found:", fileName, -1);
                // The message box repainted the whole desktop, this window with
                // its controls included and windows in front of it on top; going
                // on would paint the rest again, unclipped and over those windows.
                return;
            }
            case kCheckBox:
                DrawCheckBox(v);
                break;
            default:  // empty entries, radio buttons and frames leave no mark
                break;
        }
    }
}

// A slot known to hold a window.
void PaintWindow(int slotNumber) {
    ShellState& shell = Shell();
    ScriptSlot& slot = shell.slots[static_cast<size_t>(slotNumber)];
    std::string title = TrimRight(slot.Title);
    if (title.empty()) {
        slot.Title = FixedWidth(kProductName, kTitleWidth);
        title = TrimRight(slot.Title);
    }
    const ScreenRect w = WindowRect(slot);
    const bool active = (slotNumber == shell.activeSlot);

    HideCursor();
    Sys().WaitRetrace();
    DrawFrame(w, active ? 15 : 7);

    // Centred on the whole window width and not cut to it.
    const int offset = HalfToEven(slot.Width - 8 * static_cast<int>(title.size()));
    DrawText(title, w.x1 + offset, w.y1 + 5, 15);

    if (active) {
        ClipToClient(slot);
        DrawControls();
        Sys().graphics.ResetClip();
    }
    ShowCursor();
}

}  // namespace

void DrawActiveCheckBox(int control) {
    const ShellState& shell = Shell();
    if (!HoldsWindow(shell.activeSlot)) return;
    HideCursor();
    ClipToClient(shell.slots[static_cast<size_t>(shell.activeSlot)]);
    DrawCheckBox(control);
    Sys().graphics.ResetClip();
    ShowCursor();
}

void RedrawDesktop() {
    DrawText(VersionLine(), kVersionLineX, kVersionLineY, 15);
    // The level drops inside a pass, so a shared ZOrder is painted once only.
    int level = kTopLevel;
    while (level > 0) {
        bool found = false;
        for (int slot = 1; slot <= kScriptSlots; ++slot) {
            if (Shell().slots[static_cast<size_t>(slot)].ZOrder == level && HoldsWindow(slot)) {
                PaintWindow(slot);
                --level;
                found = true;
            }
        }
        if (!found) --level;
    }
}

void DrawWindow(int slotNumber) {
    if (HoldsWindow(slotNumber)) PaintWindow(slotNumber);
}

}  // namespace zrn
