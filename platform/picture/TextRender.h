// SPDX-License-Identifier: MIT
// The text screen as the adapter shows it: 720x400 pixels of palette indices.
#pragma once

#include <cstdint>

#include "platform/DirtyRegion.h"
#include "platform/TextScreen.h"

namespace zrn {

constexpr int kCellWidthPx = 9;
constexpr int kCellHeightPx = 16;
constexpr int kTextWidthPx = kTextColumns * kCellWidthPx;  // 720
constexpr int kTextHeightPx = kTextRows * kCellHeightPx;   // 400

// Renders every cell into `pixels` (kTextColumns * cellWidthPx by
// kTextHeightPx, row-major). With 9-pixel cells the ninth column repeats the
// eighth for the line-drawing codes 192 to 223, so that boxes join up, and is
// background otherwise; 8-pixel cells are the glyphs alone. The text cursor
// is not drawn.
void RenderTextScreen(const TextScreen& text, uint8_t* pixels, int cellWidthPx = kCellWidthPx);
// The same for the cells of `cells` (columns 0..79, rows 0..24) alone.
void RenderTextCells(const TextScreen& text, uint8_t* pixels, int cellWidthPx,
                     const DirtyRect& cells);

// Lays the text cursor (an underline on the two bottom rows of its cell, in
// the cell's foreground colour) over pixels rendered by RenderTextScreen
// with the same cell width.
void DrawTextCursor(const TextScreen& text, uint8_t* pixels, int cellWidthPx = kCellWidthPx);

}  // namespace zrn
