// SPDX-License-Identifier: MIT
// Printing on the 80x25 text screen.
#include "platform/TextScreen.h"

#include <algorithm>

namespace zrn {

void TextScreen::Reset() {
    foreground = 7;
    background = 0;
    cursorVisible = true;
    Clear();
}

void TextScreen::SetColours(int fg, int bg) {
    foreground = fg & 15;
    background = bg & 7;
}

void TextScreen::Clear() {
    const uint8_t attribute = static_cast<uint8_t>(foreground + 16 * background);
    cells_.fill(TextCell{' ', attribute});
    cursorRow = 1;
    cursorColumn = 1;
    changed.AddAll();
    dirty = true;
}

void TextScreen::Locate(int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
    cursorRow = row;
    cursorColumn = column;
}

void TextScreen::NewLine() {
    cursorColumn = 1;
    if (cursorRow < kTextRows) {
        ++cursorRow;
        return;
    }
    std::copy(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
    const uint8_t attribute = static_cast<uint8_t>(foreground + 16 * background);
    std::fill(cells_.end() - kTextColumns, cells_.end(), TextCell{' ', attribute});
    changed.AddAll();
    dirty = true;
}

void TextScreen::Print(const std::string& text, bool lineEnd) {
    const uint8_t attribute = static_cast<uint8_t>(foreground + 16 * background);
    const int firstRow = cursorRow, firstColumn = cursorColumn;
    bool wrapped = false;
    for (unsigned char c : text) {
        // A full row wraps to the next one before the character is written,
        // so a line of exactly 80 characters leaves the cursor after it.
        if (cursorColumn > kTextColumns) {
            cursorColumn = 1;
            wrapped = true;
            if (cursorRow < kTextRows) ++cursorRow;  // row 25 never scrolls by wrapping
        }
        cells_[(cursorRow - 1) * kTextColumns + (cursorColumn - 1)] = TextCell{c, attribute};
        ++cursorColumn;
    }
    // Whole rows once the text wrapped: on row 25 it wrote over its own start.
    if (!text.empty())
        changed.Add(wrapped
                        ? DirtyRect{0, firstRow - 1, kTextColumns, cursorRow}
                        : DirtyRect{firstColumn - 1, firstRow - 1, cursorColumn - 1, cursorRow});
    dirty = true;
    if (lineEnd) NewLine();
}

void TextScreen::PrintNumber(long value, bool lineEnd) {
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(value < 0 ? -value : value);
    text += " ";
    Print(text, lineEnd);
}

std::string TextScreen::RowText(int row) const {
    std::string text(kTextColumns, ' ');
    for (int column = 1; column <= kTextColumns; ++column)
        text[column - 1] = static_cast<char>(Cell(row, column).character);
    return text;
}

}  // namespace zrn
