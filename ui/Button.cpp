// SPDX-License-Identifier: MIT
// Push buttons, raised or pressed, with a centred caption.
#include <algorithm>

#include "platform/Platform.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/Text.h"

namespace zrn {

namespace {

struct ButtonColours {
    int face, light, shadow, text;
};

constexpr ButtonColours kRaised{7, 15, 8, 0};
constexpr ButtonColours kPressed{8, 0, 7, 15};

// Captions are not cut to the button; this cap only keeps 8 x n inside int.
constexpr size_t kLongestCentredText = 1u << 24;

}  // namespace

void DrawButton(int control, ButtonLook look) {
    if (!IsControlNumber(control)) return;
    const ButtonColours& colours = (look == ButtonLook::Pressed) ? kPressed : kRaised;
    const ScreenRect r = ControlRect(control);
    const int width = Shell().controls[static_cast<size_t>(control)].Width;
    const int height = Shell().controls[static_cast<size_t>(control)].Height;
    const std::string& caption = Shell().controlText[static_cast<size_t>(control)];
    GraphicsScreen& screen = Sys().graphics;

    screen.FillBox(r.x1, r.y1, r.x2 - 1, r.y2 - 1, colours.face);
    screen.Line(r.x1 + 1, r.y1 + 1, r.x2 - 2, r.y1 + 1, colours.light);
    screen.Line(r.x1 + 1, r.y1 + 2, r.x1 + 1, r.y2 - 2, colours.light);
    screen.Line(r.x1, r.y2, r.x2, r.y2, colours.shadow);
    screen.Line(r.x2, r.y1, r.x2, r.y2 - 1, colours.shadow);

    // Trailing blanks count: the caption is centred as stored.
    const int length = static_cast<int>(std::min(caption.size(), kLongestCentredText));
    DrawText(caption, r.x1 + HalfToEven(width - 8 * length), ControlTextRow(r.y1, height),
             colours.text);
}

}  // namespace zrn
