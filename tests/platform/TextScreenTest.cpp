// SPDX-License-Identifier: MIT
// The text screen: printing, the number form, wrapping and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "platform/TextScreen.h"

namespace zrn {
namespace {

// The tests print to a fresh screen and read back its cells, row text and cursor, with rows and
// columns counted from 1. Cursor and colours carry over from one call to the next, so the order of
// the calls within a test matters. The central rule is that a full row leaves the cursor at column
// 81, and the move to another row waits for more text or a line end.
std::string Trimmed(const TextScreen& text, int row) {
    std::string line = text.RowText(row);
    // On a blank row the search returns npos, and adding 1 wraps it to 0, which gives an empty
    // string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(TextScreen, PrintWithAndWithoutLineEnd) {
    TextScreen text;
    text.SetColours(14, 1);
    text.Print("Error code:", false);
    EXPECT_EQ(text.cursorRow, 1);
    EXPECT_EQ(text.cursorColumn, 12);
    text.PrintNumber(53, true);
    text.PrintNumber(-7, false);
    text.PrintNumber(0, true);
    EXPECT_EQ(text.RowText(1).substr(0, 16), "Error code: 53  ");
    // The two blanks are the one that ends "-7 " and the one that stands for the sign in " 0 ".
    EXPECT_EQ(Trimmed(text, 2), "-7  0");
    EXPECT_EQ(text.cursorRow, 3);
    EXPECT_EQ(text.cursorColumn, 1);
    EXPECT_EQ(text.Cell(1, 1).attribute, 14 + 16 * 1);
    EXPECT_EQ(text.Cell(1, 20).attribute, 7) << "cells not written keep the cleared colours";
}

TEST(TextScreen, NumbersAreBlankOrMinusDigitsBlank) {
    const struct {
        long value;
        std::string text;
    } cases[] = {{53, " 53 "}, {-7, "-7 "}, {0, " 0 "}, {-32768, "-32768 "}, {32767, " 32767 "}};
    for (const auto& c : cases) {
        TextScreen text;
        text.PrintNumber(c.value, false);
        // Takes one character beyond the number, to show that nothing more was written.
        EXPECT_EQ(text.RowText(1).substr(0, c.text.size() + 1), c.text + " ") << c.value;
        EXPECT_EQ(text.cursorColumn, static_cast<int>(c.text.size()) + 1) << c.value;
    }
}

TEST(TextScreen, LongTextWrapsAtColumnEighty) {
    TextScreen text;
    text.Print(std::string(80, 'a'), false);
    EXPECT_EQ(text.cursorRow, 1) << "a full row leaves the cursor after it";
    EXPECT_EQ(text.cursorColumn, 81);
    text.Print("b", false);
    EXPECT_EQ(text.Cell(2, 1).character, 'b');
    TextScreen exact;
    exact.Print(std::string(80, 'c'), true);
    EXPECT_EQ(exact.cursorRow, 2) << "the line end after a full row moves one row only";
    EXPECT_EQ(Trimmed(exact, 2), "");
}

TEST(TextScreen, ScrollsOnlyWhenALineEndIsWrittenOnTheLastRow) {
    TextScreen text;
    // Twenty-four line ends bring the cursor to row 25 without scrolling.
    for (int row = 1; row <= 24; ++row) text.Print("row " + std::to_string(row), true);
    text.Print("last", false);
    EXPECT_EQ(Trimmed(text, 1), "row 1");
    EXPECT_EQ(text.cursorRow, 25);
    // Wrapping on row 25 stays on row 25.
    text.Print(std::string(76, 'x') + "yz", false);
    EXPECT_EQ(Trimmed(text, 1), "row 1");
    EXPECT_EQ(text.cursorRow, 25);
    // "last" and 76 x fill the row's 80 columns, so y starts again at column 1, over the l.
    EXPECT_EQ(text.Cell(25, 1).character, 'y');
    text.SetColours(7, 4);
    text.Print("", true);
    EXPECT_EQ(Trimmed(text, 1), "row 2");
    EXPECT_EQ(Trimmed(text, 23), "row 24");
    // The scroll has moved the old row 25 up to row 24.
    EXPECT_EQ(text.Cell(24, 1).character, 'y');
    EXPECT_EQ(Trimmed(text, 25), "");
    EXPECT_EQ(text.Cell(25, 1).attribute, 7 + 16 * 4) << "the new row takes the current colours";
    EXPECT_EQ(text.cursorRow, 25);
    EXPECT_EQ(text.cursorColumn, 1);
}

TEST(TextScreen, ClearLocateAndColours) {
    TextScreen text;
    text.SetColours(31, 9);  // 15 on 1: four bits of foreground, three of background
    EXPECT_EQ(text.foreground, 15);
    EXPECT_EQ(text.background, 1);
    text.Print("hello", false);
    text.Clear();
    EXPECT_EQ(Trimmed(text, 1), "");
    // 15 + 16 * 1: the clear fills with the current colours, down to the last cell.
    EXPECT_EQ(text.Cell(25, 80).attribute, 15 + 16);
    EXPECT_EQ(text.cursorRow, 1);
    text.Locate(25, 80);
    text.Locate(26, 1);  // off the screen: ignored
    text.Locate(1, 0);
    // Both bad positions were dropped whole; neither the valid column of one nor the valid row of
    // the other was taken.
    EXPECT_EQ(text.cursorRow, 25);
    EXPECT_EQ(text.cursorColumn, 80);
    text.Print("!", false);
    EXPECT_EQ(text.Cell(25, 80).character, '!');
}

}  // namespace
}  // namespace zrn
