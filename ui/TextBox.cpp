// SPDX-License-Identifier: MIT
// Text boxes: a sunken white field with the text and, while editing, a caret.
#include <algorithm>

#include "platform/Platform.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/Text.h"

namespace zrn {

void DrawTextBox(int control, Caret caret) {
    if (!IsControlNumber(control)) return;
    const ScreenRect r = ControlRect(control);
    const int height = Shell().controls[static_cast<size_t>(control)].Height;
    const std::string& text = Shell().controlText[static_cast<size_t>(control)];
    GraphicsScreen& screen = Sys().graphics;

    screen.FillBox(r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2, 15);
    screen.Outline(r.x1, r.y1, r.x2 - 1, r.y2 - 1, 7);
    screen.Outline(r.x1 + 1, r.y1 + 1, r.x2, r.y2, 8);
    const int row = ControlTextRow(r.y1, height);
    DrawText(text, r.x1 + 5, row, 0);
    if (caret == Caret::Shown) {
        // Past the screen's right edge the caret cannot show; the cap keeps it in int.
        const long long column = r.x1 + 5 + 8LL * static_cast<long long>(text.size()) + 2;
        const int x = static_cast<int>(std::min<long long>(column, kScreenWidthPx));
        screen.Line(x, row + 1, x, row + 13, 0);
    }
}

}  // namespace zrn
