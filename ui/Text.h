// SPDX-License-Identifier: MIT
// The text renderer: adapter-font glyphs drawn as masked lines.
#pragma once

#include <string>

namespace zrn {

// Transparent: only ink pixels are painted. x, y is the top-left of the
// first cell in screen pixels; the text is not cut, the screen layer clips.
void DrawText(const std::string& text, int x, int y, int colour);

}  // namespace zrn
