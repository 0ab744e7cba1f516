// SPDX-License-Identifier: MIT
// The text renderer: each glyph row is one masked 8-pixel row of the screen.
#include "ui/Text.h"

#include <cstdint>

#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace zrn {

void DrawText(const std::string& text, int x, int y, int colour) {
    const uint8_t* font = AdapterFont();
    GraphicsScreen& screen = Sys().graphics;
    // Rows outside the screen can never show, whatever the clip.
    if (y > kScreenHeightPx - 1 || y + 15 < 0) return;
    long long cx = x;  // a long text must not overflow the pen column
    for (const char character : text) {
        // The clip never reaches past the screen, so nothing further can show.
        if (cx > kScreenWidthPx - 1) break;
        if (cx + 7 >= 0) {
            const uint8_t* glyph =
                font + static_cast<unsigned>(static_cast<uint8_t>(character)) * 16;
            const int column = static_cast<int>(cx);
            // A glyph row is the masked line from column to column + 7 with the
            // row's byte as the high half of the mask.
            for (int row = 0; row < 16; ++row) screen.GlyphRow(column, y + row, glyph[row], colour);
        }
        cx += 8;
    }
}

}  // namespace zrn
