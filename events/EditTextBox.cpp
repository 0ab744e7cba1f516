// SPDX-License-Identifier: MIT
// Typing into a text box: keys add or remove characters at the end only.
#include "events/EditTextBox.h"

#include "events/TaskManager.h"
#include "platform/Platform.h"
#include "state/State.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"

namespace zrn {

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kBackspace = 8;
constexpr int kFirstTyped = 32;
constexpr int kLastTyped = 175;

// Backspace repaints only the cell at the end: the removed character and
// the old caret are wiped and the caret drawn at the new end.
void RepaintCaretCell(int control) {
    const ScreenRect r = ControlRect(control);
    const std::string& text = Shell().controlText[static_cast<size_t>(control)];
    const int height = Shell().controls[static_cast<size_t>(control)].Height;
    const long long x = r.x1 + 5 + 8LL * static_cast<long long>(text.size());
    if (x > kScreenWidthPx) return;  // off the screen's right edge: nothing to show
    const int tx = static_cast<int>(x);
    const int ty = ControlTextRow(r.y1, height);
    GraphicsScreen& screen = Sys().graphics;
    screen.FillBox(tx, ty, tx + 10, ty + 14, 15);
    screen.Line(tx + 2, ty + 1, tx + 2, ty + 13, 0);
}

}  // namespace

void EditTextBox(int control) {
    if (!IsControlNumber(control)) return;
    ShellState& shell = Shell();
    std::string& text = shell.controlText[static_cast<size_t>(control)];

    // The box belongs to this window's script; a visit to the task manager
    // may close it, and another window's box of the same number is not ours.
    const int slot = shell.activeSlot;
    const uint32_t load = shell.loads[static_cast<size_t>(slot)];
    HideCursor();
    const int maximumLength =
        TextBoxMaximumLength(shell.controls[static_cast<size_t>(control)].Width);
    const std::string saved = text;
    DrawTextBox(control, Caret::Shown);

    for (;;) {
        const Key key = Sys().ReadKey();
        if (key.empty()) continue;
        const int code = static_cast<uint8_t>(key[0]);
        if (code == kEnter) break;
        if (code == kEscape) {
            text = saved;
            break;
        }
        if (code >= kFirstTyped && code <= kLastTyped) {
            if (static_cast<long long>(text.size()) < maximumLength) {
                text += key[0];
                DrawTextBox(control, Caret::Shown);
            }
        } else if (code == kBackspace) {
            if (!text.empty()) text.pop_back();
            RepaintCaretCell(control);
        }
        if (key == kKeyF10) {
            TaskManager(OpenedFrom::TextBoxEditing);
            if (shell.activeSlot != slot || !SameScriptIn(slot, load) ||
                shell.controls[static_cast<size_t>(control)].Kind != kTextBox) {
                // The box is gone (its window was closed): nothing to repaint,
                // but the cursor hidden on entry must come back.
                ShowCursor();
                return;
            }
            DrawTextBox(control, Caret::Shown);
        }
    }
    DrawTextBox(control, Caret::Hidden);
    ShowCursor();
}

}  // namespace zrn
