// SPDX-License-Identifier: MIT
// The control painters: buttons, text boxes, labels, check boxes and icons.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/UiTest.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"

namespace zrn::test {
namespace {

const std::string kBlock = "\xDB";  // a glyph of solid ink: its cell shows where text starts

// Each test starts with one active window in slot 1. Control positions are relative to its client
// area, so a control at (100, 50) has its corner at (127, 95) on the screen.
class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Window(1, 20, 20, 300, 200, "Controls", 1);  // client origin (27, 45)
        Shell().activeSlot = 1;
    }
    // The 13 x 13 pixels from (x, y), one string per row.
    std::vector<std::string> Square(int x, int y, int size) const {
        std::vector<std::string> rows;
        for (int r = 0; r < size; ++r) rows.push_back(Row(x, x + size - 1, y + r));
        return rows;
    }
};

// DrawWindow paints all three buttons first, then the second is painted again as pressed. "Too
// wide" needs 8 x 8 = 64 pixels on a button only 20 wide, so the picture also fixes how a caption
// sticks out.
TEST_F(ControlsTest, ButtonGolden) {
    Control(1, kButton, 10, 10, 100, 30, "Raised");
    Control(2, kButton, 10, 50, 100, 21, "Pressed");
    Control(3, kButton, 130, 10, 20, 19, "Too wide");
    DrawWindow(1);
    DrawButton(2, ButtonLook::Pressed);
    ExpectGolden("control_button");
}

TEST_F(ControlsTest, TextBoxGolden) {
    Control(1, kTextBox, 10, 10, 150, 21, "Some text");
    Control(2, kTextBox, 10, 50, 150, 30, "With caret");
    Control(3, kTextBox, 10, 100, 90, 19, "");
    DrawWindow(1);
    // The second and third boxes are painted again over the window with a caret, once behind text
    // and once in an empty field.
    DrawTextBox(2, Caret::Shown);
    DrawTextBox(3, Caret::Shown);
    ExpectGolden("control_textbox");
}

TEST_F(ControlsTest, LabelGolden) {
    // Both labels are far smaller than their text, which must not be cut to that size. "||" starts
    // a new line and "||||" leaves an empty one.
    Control(1, kLabel, 10, 10, 10, 10, "One line");
    Control(2, kLabel, 10, 40, 10, 10, "First||Second||||After an empty line||");
    DrawWindow(1);
    ExpectGolden("control_label");
}

TEST_F(ControlsTest, CheckBoxGolden) {
    // The three states fix that only -1 shows a tick; 1 looks like 0.
    Control(1, kCheckBox, 10, 10, 100, 20, "ticked").State = -1;
    Control(2, kCheckBox, 10, 40, 100, 20, "clear").State = 0;
    Control(3, kCheckBox, 10, 70, 100, 20, "one").State = 1;
    DrawWindow(1);
    ExpectGolden("control_checkbox");
}

TEST_F(ControlsTest, IconGolden) {
    // Blocks of 8 pixels count up from left to right and then downwards. In 31 x 31 pixels that is
    // four by four blocks, so all sixteen colours appear.
    home->Write("icons/palette.ico",
                BlockImageFile(31, 31, [](int x, int y) { return (x / 8 + 4 * (y / 8)) & 15; }));
    Control(1, kIcon, 10, 10, 31, 31, "ICONS\\PALETTE.ICO");
    DrawWindow(1);
    ExpectGolden("control_icon");
}

// The row is (height - 14) / 2 with halves going to the even number: 21 gives 3.5 and so 4, 19
// gives 2.5 and so 2. Low heights give negative rows, and the lowest 16-bit height must not
// overflow: (-32768 - 14) / 2 = -16391.
TEST_F(ControlsTest, TextRowIsCentredWithHalvesToEven) {
    struct Case {
        int height, row;
    };
    for (const Case c : {Case{30, 8}, Case{21, 4}, Case{19, 2}, Case{14, 0}, Case{13, 0},
                         Case{11, -2}, Case{-32768, -16391}})
        EXPECT_EQ(ControlTextRow(100, c.height), 100 + c.row) << c.height;
}

// The offset is (width - 8 x length) / 2, with halves to even. Two blocks on 60 pixels give (60 -
// 16) / 2 = 22; with two trailing blanks it is (60 - 32) / 2 = 14; five blocks on 20 pixels give
// -10.
TEST_F(ControlsTest, ButtonCaptionOffsets) {
    struct Case {
        int width;
        std::string caption;
        int offset;
    };
    const Case cases[] = {
        {60, kBlock + kBlock, 22},
        {61, kBlock + kBlock, 22},                              // 22.5 to even
        {63, kBlock + kBlock, 24},                              // 23.5 to even
        {60, kBlock + kBlock + "  ", 14},                       // trailing blanks count
        {20, kBlock + kBlock + kBlock + kBlock + kBlock, -10},  // sticks out on both sides
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the ink of a caption that sticks out would otherwise stay
        // and disturb the next one.
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        Control(1, kButton, 100, 50, c.width, 30, c.caption);
        DrawButton(1, ButtonLook::Raised);
        // The 8 is the text row for a height of 30: (30 - 14) / 2.
        const int x1 = ControlX(1), row = ControlY(1) + 8;
        const int last = x1 + c.offset + 16 - 1;  // the blocks' last column
        // The solid glyph makes the start exact: the pixel to its left and the one above are not
        // black, while its first column and row are.
        EXPECT_NE(Pixel(x1 + c.offset - 1, row + 4), 0) << c.width << " " << c.caption.size();
        EXPECT_EQ(Pixel(x1 + c.offset, row + 4), 0) << c.width;
        EXPECT_EQ(Pixel(x1 + c.offset, row), 0) << c.width;  // the first glyph row is the text row
        EXPECT_NE(Pixel(x1 + c.offset, row - 1), 0) << c.width;
        EXPECT_EQ(Pixel(last, row + 15), 0) << c.width;
    }
}

// The second corner is included, so a width of 60 covers 61 columns and a height of 21 covers 22
// rows. Both looks have to fill exactly this rectangle.
TEST_F(ControlsTest, PressedButtonSwapsColoursOnTheSameRectangle) {
    Control(1, kButton, 100, 50, 60, 21, "Go");
    const int x1 = ControlX(1), y1 = ControlY(1), x2 = x1 + 60, y2 = y1 + 21;
    for (const ButtonLook look : {ButtonLook::Raised, ButtonLook::Pressed}) {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        DrawButton(1, look);
        const bool pressed = look == ButtonLook::Pressed;
        // One hex digit per pixel, as Row gives them. Pressing the button turns the face from 7 to
        // 8, the light edge from f to 0 and the shadow from 8 to 7.
        const char face = pressed ? '8' : '7', light = pressed ? '0' : 'f',
                   shadow = pressed ? '7' : '8';
        // The face stops at x2 - 1; the shadow takes the last column and row.
        EXPECT_EQ(Row(x1, x2, y1), std::string(60, face) + shadow);
        // The light line lies one pixel inside the left and top edges, not on the edge itself: one
        // pixel on this row, a whole run on y1 + 1.
        EXPECT_EQ(Row(x1, x1 + 3, y1 + 10), (std::string{face, light, face, face}));
        EXPECT_EQ(Row(x2 - 2, x2, y1 + 10), (std::string{face, face, shadow}));
        EXPECT_EQ(Row(x1, x1 + 2, y1 + 1), (std::string{face, light, light}));
        EXPECT_EQ(Row(x1, x2, y2), std::string(61, shadow));
        EXPECT_TRUE(OutsideIs(x1, y1, x2, y2, kDesktop));
        bool textInk = false;  // caption "Go" in the text colour
        // "Go" starts at (60 - 16) / 2 = 22, so these columns end with the G. The rows start at 4,
        // the text row for a height of 21.
        for (int x = x1 + 14; x < x1 + 30; ++x)
            for (int y = y1 + 4; y < y1 + 20; ++y) textInk |= Pixel(x, y) == (pressed ? 15 : 0);
        EXPECT_TRUE(textInk);
    }
}

TEST_F(ControlsTest, TextBoxFieldTextAndCaret) {
    Control(1, kTextBox, 100, 50, 80, 21, "");
    DrawTextBox(1, Caret::Shown);
    const int x1 = ControlX(1), y1 = ControlY(1), row = y1 + 4;
    // Borders: light grey at (x1, y1), dark grey inside and along the far sides.
    EXPECT_EQ(Row(x1, x1 + 8, y1 + 10), "78fffff0f");  // caret at x1 + 7 for an empty text
    // The caret is 13 pixels high, from one row below the text row to 13 below; the rows on both
    // sides stay white.
    EXPECT_EQ(Row(x1 + 7, x1 + 7, row), "f");
    EXPECT_EQ(Row(x1 + 7, x1 + 7, row + 1), "0");
    EXPECT_EQ(Row(x1 + 7, x1 + 7, row + 13), "0");
    EXPECT_EQ(Row(x1 + 7, x1 + 7, row + 14), "f");
    // On the right the white field ends at x1 + 78 - 0 - 0, followed by the two border colours in
    // the last two columns.
    EXPECT_EQ(Row(x1 + 77, x1 + 80, y1 + 10), "ff78");
    EXPECT_EQ(Row(x1, x1 + 3, y1), "7777");
    EXPECT_EQ(Row(x1, x1 + 3, y1 + 1), "7888");
    EXPECT_TRUE(OutsideIs(x1, y1, x1 + 80, y1 + 21, kDesktop));

    Control(1, kTextBox, 100, 50, 80, 21, kBlock + kBlock);
    DrawTextBox(1, Caret::Shown);
    // Text starts at x1 + 5 and the caret stands at x1 + 7 + 8 x length: x1 + 23 for two
    // characters. Two white columns lie between the last block and the caret.
    EXPECT_EQ(Row(x1 + 4, x1 + 24, row + 5), "f" + std::string(16, '0') + "ff0f");
    // Painting with the caret hidden has to clear the old one, because the field is not erased by
    // the test in between.
    DrawTextBox(1, Caret::Hidden);
    EXPECT_EQ(Row(x1 + 4, x1 + 24, row + 5), "f" + std::string(16, '0') + "ffff");
}

TEST_F(ControlsTest, LabelLinesAreSeventeenPixelsApartOnNoBackground) {
    struct Case {
        std::string text;
        std::vector<int> inkLines;  // which of the first four 17-pixel lines start with ink
    };
    const Case cases[] = {
        {kBlock, {1, 0, 0, 0}},        {kBlock + "||" + kBlock, {1, 1, 0, 0}},
        {kBlock + "||", {1, 0, 0, 0}}, {kBlock + "||||" + kBlock, {1, 0, 1, 0}},
        {"||" + kBlock, {0, 1, 0, 0}}, {kBlock + "||" + kBlock + "||", {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Colour 4 is used neither by the text nor by the window, so a label that painted its own
        // background would show at once.
        Sys().graphics.FillBox(0, 0, 639, 479, 4);
        Control(1, kLabel, 100, 50, 1, 1, c.text);
        DrawLabel(1);
        std::vector<int> lines;
        // The probe is 8 rows below the top of each line, in the middle of a solid glyph: 8, 25,
        // 42 and 59 below the control. A trailing "||" must not add ink, and a leading one moves
        // the text down by a line.
        for (int line = 0; line < 4; ++line)
            lines.push_back(Pixel(ControlX(1), ControlY(1) + 17 * line + 8) == 0 ? 1 : 0);
        EXPECT_EQ(lines, c.inkLines) << c.text;
        EXPECT_EQ(Pixel(ControlX(1) + 8, ControlY(1)), 4);   // transparent beside the glyph
        EXPECT_EQ(Pixel(ControlX(1), ControlY(1) + 16), 4);  // and in the gap between lines
    }
}

TEST_F(ControlsTest, CheckBoxIsThirteenSquareWithTheTickForMinusOneOnly) {
    // The full pattern, one hex digit per pixel: dark grey on the top and left, black inside it
    // and two pixels wide at the right and bottom, white in the middle.
    const std::vector<std::string> clear = {
        "8888888888888", "8000000000000", "80fffffffff00", "80fffffffff00", "80fffffffff00",
        "80fffffffff00", "80fffffffff00", "80fffffffff00", "80fffffffff00", "80fffffffff00",
        "80fffffffff00", "8000000000000", "8000000000000",
    };
    const std::vector<std::string> ticked = {
        "8888888888888", "8000000000000", "80fffffffff00", "80fffffff8f00", "80ffffff80f00",
        "80f8fff800f00", "80f08f8007f00", "80f008007ff00", "80f70007fff00", "80ff707ffff00",
        "80fffffffff00", "8000000000000", "8000000000000",
    };
    struct Case {
        int16_t state;
        const std::vector<std::string>& look;
    };
    // -2 is there to show that the test is for -1 itself, not for a negative or a non-zero state.
    for (const Case c : {Case{-1, ticked}, Case{0, clear}, Case{1, clear}, Case{-2, clear}}) {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        // The control is 100 x 40, but the box keeps its 13 x 13 pixels whatever the size.
        Control(1, kCheckBox, 100, 50, 100, 40).State = c.state;
        DrawCheckBox(1);
        EXPECT_EQ(Square(ControlX(1), ControlY(1), 13), c.look) << c.state;
        EXPECT_TRUE(
            OutsideIs(ControlX(1), ControlY(1), ControlX(1) + 12, ControlY(1) + 12, kDesktop));
    }
}

TEST_F(ControlsTest, CheckBoxIgnoresControlZeroAndOtherKinds) {
    // State -1 would draw a tick if the kind were not checked.
    Control(1, kButton, 100, 50, 20, 20).State = -1;
    DrawCheckBox(1);
    DrawCheckBox(0);
    DrawCheckBox(16);
    // The rectangle from (0, 0) to (-1, -1) is empty, so "outside" is the whole screen and nothing
    // at all may have been drawn.
    EXPECT_TRUE(OutsideIs(0, 0, -1, -1, kDesktop));
}

TEST_F(ControlsTest, IconPlanesMakeTheColourIndexBitSevenLeftmost) {
    // Each pixel a different mix of planes; odd sizes test the padding bits.
    auto colour = [](int x, int y) { return (x * 3 + y * 5) & 15; };
    // 13 pixels fill one byte and five bits of a second in each plane, which leaves three padding
    // bits per row. The check around the picture catches them if they are drawn.
    home->Write("odd.ico", BlockImageFile(13, 5, colour));
    Control(1, kIcon, 100, 50, 31, 31, "odd.ico  ");  // trailing blanks are no part of the name
    DrawIcon(1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(Pixel(ControlX(1) + x, ControlY(1) + y), colour(x, y));
    EXPECT_TRUE(OutsideIs(ControlX(1), ControlY(1), ControlX(1) + 12, ControlY(1) + 4, kDesktop));
}

TEST_F(ControlsTest, IconCrossingTheClientEdgeIsLeftOutWhole) {
    home->Write("i.ico", BlockImageFile(31, 31, [](int, int) { return 4; }));
    // The x is 256 and the last column 256 + 30 = 286, which is still inside. The second icon
    // starts at 257 and ends at 287: a single column too far leaves out the whole picture, and the
    // white client area stays.
    Control(1, kIcon, 300 - 14 - 30, 20, 31, 31,
            "i.ico");  // last column on the client's right edge
    Control(2, kIcon, 300 - 14 - 29, 80, 31, 31, "i.ico");  // one column further
    DrawWindow(1);
    EXPECT_EQ(Pixel(ControlX(1) + 30, ControlY(1)), 4);
    EXPECT_EQ(Pixel(ControlX(2), ControlY(2)), 15);
    EXPECT_EQ(Pixel(ControlX(2) + 29, ControlY(2) + 10), 15);
}

TEST_F(ControlsTest, UnusableIconFilesDrawNothing) {
    const std::string good = BlockImageFile(31, 31, [](int, int) { return 4; });  // n = 500
    // Bytes 5 and 6 hold the data length, low byte first: 499 is stored as F3 01. Only the header
    // changes; the data stays as it was.
    auto withLength = [&](int n) {
        std::string file = good;
        file[5] = static_cast<char>(n & 0xFF);
        file[6] = static_cast<char>(n >> 8);
        return file;
    };
    std::string wrongMarker = good;
    wrongMarker[0] = '\xFE';
    const std::string big = BlockImageFile(40, 40, [](int, int) { return 4; });      // n = 804
    std::string claimsTooMuch = BlockImageFile(40, 12, [](int, int) { return 4; });  // 244 of 964
    // Bytes 7 and 9 are the low bytes of width and height. The stored length still matches the
    // data, so only a comparison of the size with the length can reject the file.
    claimsTooMuch[7] = 40, claimsTooMuch[9] = 40;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one condition and leaves the others intact where it can. For length 523,
    // the 500 data bytes get 23 more, so the data is complete and only the 522-byte limit stands
    // against it.
    const Case cases[] = {
        {"empty file", ""},
        {"header cut short", good.substr(0, 6)},
        {"marker other than 0xFD", wrongMarker},
        {"length above the 522-byte buffer", big},
        {"length 523 with the bytes there", withLength(523) + std::string(23, '\xFF')},
        {"data shorter than the header says", good.substr(0, good.size() - 1)},
        {"data shorter than width and height need", withLength(499)},
        {"width and height above what the data holds", claimsTooMuch},
        {"no image header in the data", withLength(3)},
        {"zero width",
         [&] {
             std::string f = good;
             f[7] = 0;
             return f;
         }()},
    };
    for (const Case& c : cases) {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        // The same name is written again for each case, so the icon has to be read from the file
        // at every drawing.
        home->Write("bad.ico", c.bytes);
        Control(1, kIcon, 100, 50, 31, 31, "bad.ico");
        DrawIcon(1);
        EXPECT_TRUE(OutsideIs(0, 0, -1, -1, kDesktop)) << c.what;
    }
    // The same image with its length and data intact is drawn, also with bytes after it.
    home->Write("bad.ico", good + "trailing bytes");
    // The control still names bad.ico at the same place, so this shows that the empty screens
    // above came from the file contents and not from the name or position.
    DrawIcon(1);
    EXPECT_EQ(Pixel(ControlX(1) + 30, ControlY(1) + 30), 4);
}

// A missing file and an empty name are both passed over in silence, and looking for the file must
// not create it.
TEST_F(ControlsTest, IconFileThatDoesNotExistDrawsNothing) {
    Control(1, kIcon, 100, 50, 31, 31, "nowhere.ico");
    DrawIcon(1);
    Control(1, kIcon, 100, 50, 31, 31, "");
    DrawIcon(1);
    EXPECT_TRUE(OutsideIs(0, 0, -1, -1, kDesktop));
    EXPECT_FALSE(home->Exists("nowhere.ico"));
}

}  // namespace
}  // namespace zrn::test
