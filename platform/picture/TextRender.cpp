// SPDX-License-Identifier: MIT
// Rendering the 80x25 text screen through the adapter font.
#include "platform/picture/TextRender.h"

#include <algorithm>

#include "platform/Font.h"

namespace zrn {

// Paints text cells as palette indices, one byte a pixel, leaving colours to a later step. The
// whole screen is drawn as one rectangle of cells by RenderTextCells, which clips it and expands
// each glyph's bits. DrawTextCursor overwrites part of a finished cell, so it must run after the
// rendering. All of them derive the row stride from cellWidthPx, so one buffer needs the same
// value throughout.
void RenderTextScreen(const TextScreen& text, uint8_t* pixels, int cellWidthPx) {
    RenderTextCells(text, pixels, cellWidthPx, DirtyRect{0, 0, kTextColumns, kTextRows});
}

void RenderTextCells(const TextScreen& text, uint8_t* pixels, int cellWidthPx,
                     const DirtyRect& cells) {
    const uint8_t* font = AdapterFont();
    const int widthPx = kTextColumns * cellWidthPx;
    const bool ninthColumn = cellWidthPx > 8;
    const int lastRow = std::min(cells.bottom, kTextRows);
    const int lastColumn = std::min(cells.right, kTextColumns);
    // The rectangle counts from 0 with its right and bottom edges excluded, while Cell counts from
    // 1. Left 2 and right 5 therefore give columns 3 to 5, and an empty rectangle draws nothing.
    for (int row = std::max(cells.top, 0) + 1; row <= lastRow; ++row) {
        for (int column = std::max(cells.left, 0) + 1; column <= lastColumn; ++column) {
            const TextCell& cell = text.Cell(row, column);
            // Attribute 0x1E gives foreground 14 on background 1; bit 7 does not affect the
            // colours.
            const uint8_t fg = cell.attribute & 15, bg = (cell.attribute >> 4) & 7;
            const bool repeat = cell.character >= 192 && cell.character <= 223;
            const uint8_t* glyph = font + cell.character * kCellHeightPx;
            // With 9-pixel cells, row 2, column 3 starts at 16 * 720 + 18 = 11538.
            uint8_t* out = pixels + static_cast<size_t>((row - 1) * kCellHeightPx) * widthPx +
                           (column - 1) * cellWidthPx;
            for (int r = 0; r < kCellHeightPx; ++r, out += widthPx) {
                const uint8_t bits = glyph[r];
                // Bit 7 is the leftmost pixel of the glyph row.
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
