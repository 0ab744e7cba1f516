// SPDX-License-Identifier: MIT
// The 80x25 text screen: cells of character and attribute, and a cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/DirtyRegion.h"

namespace zrn {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

struct TextCell {
    uint8_t character = ' ';
    uint8_t attribute = 7;  // foreground + 16 * background
};

// Rows and columns count from 1, as the system's text pages are laid out.
class TextScreen {
public:
    TextScreen() { Reset(); }

    // State after a switch to text mode: blank in 7 on 0, cursor at 1,1, shown.
    void Reset();

    void SetColours(int foreground, int background);  // 0..15 on 0..7
    void Clear();                                     // in the background colour, cursor home
    void Locate(int row, int column);                 // ignored outside the screen
    void SetCursorVisible(bool visible) { cursorVisible = visible; }

    // Writes at the cursor in the current colours, wrapping at column 80.
    // The screen scrolls only when a line end is written on row 25.
    void Print(const std::string& text, bool lineEnd);
    // A number as a blank (or "-"), its digits and a blank.
    void PrintNumber(long value, bool lineEnd);

    const TextCell& Cell(int row, int column) const {
        return cells_[(row - 1) * kTextColumns + (column - 1)];
    }
    std::string RowText(int row) const;  // the 80 characters of a row

    int cursorRow = 1, cursorColumn = 1;
    bool cursorVisible = true;
    int foreground = 7, background = 0;
    bool dirty = true;
    // The cells that changed, in columns 0..79 and rows 0..24; the cursor is
    // not a change of a cell.
    DirtyRegion changed{kTextColumns, kTextRows};

private:
    void NewLine();
    std::array<TextCell, kTextColumns * kTextRows> cells_{};
};

}  // namespace zrn
