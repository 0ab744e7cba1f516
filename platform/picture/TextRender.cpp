// Rendering the 80x25 text screen through the adapter font.
#include "platform/picture/TextRender.h"

#include <algorithm>

#include "platform/Font.h"

namespace zrn {

void RenderTextScreen(const TextScreen& text, uint8_t* pixels, int cellWidthPx) {
    const uint8_t* font = AdapterFont();
    const int widthPx = kTextColumns * cellWidthPx;
    const bool ninthColumn = cellWidthPx > 8;
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const TextCell& cell = text.Cell(row, column);
            const uint8_t fg = cell.attribute & 15, bg = (cell.attribute >> 4) & 7;
            const bool repeat = cell.character >= 192 && cell.character <= 223;
            const uint8_t* glyph = font + cell.character * kCellHeightPx;
            uint8_t* out = pixels + static_cast<size_t>((row - 1) * kCellHeightPx) * widthPx +
                           (column - 1) * cellWidthPx;
            for (int r = 0; r < kCellHeightPx; ++r, out += widthPx) {
                const uint8_t bits = glyph[r];
                for (int k = 0; k < 8; ++k) out[k] = (bits & (0x80 >> k)) ? fg : bg;
                if (ninthColumn) out[8] = (repeat && (bits & 1)) ? fg : bg;
            }
        }
    }
}

void DrawTextCursor(const TextScreen& text, uint8_t* pixels, int cellWidthPx) {
    // After a full row the cursor stands just past column 80; the adapter
    // shows it on the last cell.
    const int row = std::clamp(text.cursorRow, 1, kTextRows);
    const int column = std::clamp(text.cursorColumn, 1, kTextColumns);
    const uint8_t fg = text.Cell(row, column).attribute & 15;
    for (int r = kCellHeightPx - 2; r < kCellHeightPx; ++r) {
        uint8_t* out =
            pixels +
            static_cast<size_t>((row - 1) * kCellHeightPx + r) * kTextColumns * cellWidthPx +
            (column - 1) * cellWidthPx;
        std::fill(out, out + cellWidthPx, fg);
    }
}

}  // namespace zrn
