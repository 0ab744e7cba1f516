// SPDX-License-Identifier: MIT
// Labels: transparent text, lines separated by "||" and 17 pixels apart.
#include "platform/Platform.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/Text.h"

namespace zrn {

namespace {
const std::string kLineBreak = "||";
constexpr int kLineSpacingPx = 17;
}  // namespace

void DrawLabel(int control) {
    if (!IsControlNumber(control)) return;
    const ScreenRect r = ControlRect(control);
    const std::string& text = Shell().controlText[static_cast<size_t>(control)];
    if (text.find(kLineBreak) == std::string::npos) {
        DrawText(text, r.x1, r.y1, 0);
        return;
    }
    // A closing "||" ends the last line rather than starting an empty one.
    std::string rest = text;
    if (rest.size() < kLineBreak.size() ||
        rest.compare(rest.size() - kLineBreak.size(), kLineBreak.size(), kLineBreak) != 0)
        rest += kLineBreak;
    long long y = r.y1;
    size_t start = 0;
    for (size_t end; (end = rest.find(kLineBreak, start)) != std::string::npos;
         start = end + kLineBreak.size()) {
        if (y > kScreenHeightPx) break;  // later lines lie below the screen
        DrawText(rest.substr(start, end - start), r.x1, static_cast<int>(y), 0);
        y += kLineSpacingPx;
    }
}

}  // namespace zrn
