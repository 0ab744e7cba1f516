// SPDX-License-Identifier: MIT
// Check boxes: a 13 x 13 sunken box, with a tick only for State -1.
#include "platform/Platform.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"

namespace zrn {

namespace {

struct TickLine {
    int fromX, fromY, toX, toY, colour;
};

// Offsets from the box's top-left corner, painted in this order.
constexpr TickLine kTick[] = {
    {3, 5, 5, 7, 8}, {6, 6, 9, 3, 8}, {3, 8, 4, 9, 7}, {6, 9, 9, 6, 7},
    {5, 8, 9, 4, 0}, {5, 9, 9, 5, 0}, {3, 6, 4, 7, 0}, {3, 7, 4, 8, 0},
};

}  // namespace

void DrawCheckBox(int control) {
    if (!IsControlNumber(control)) return;
    const ControlRecord& record = Shell().controls[static_cast<size_t>(control)];
    if (record.Kind != kCheckBox) return;
    // The box keeps its size whatever Width and Height say.
    const ScreenRect r = ControlRect(control);
    const int x = r.x1, y = r.y1;
    GraphicsScreen& screen = Sys().graphics;
    screen.FillBox(x, y, x + 12, y + 12, 0);
    screen.FillBox(x + 2, y + 2, x + 10, y + 10, 15);
    screen.Line(x, y, x + 12, y, 8);
    screen.Line(x, y + 1, x, y + 12, 8);
    if (record.State != -1) return;
    for (const TickLine& line : kTick)
        screen.Line(x + line.fromX, y + line.fromY, x + line.toX, y + line.toY, line.colour);
}

}  // namespace zrn
