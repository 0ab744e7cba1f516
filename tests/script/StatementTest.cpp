// SPDX-License-Identifier: MIT
// The window and control statements on the active slot.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "script/Interpreter.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

// Single script statements are run one line at a time and checked by what they leave behind: the
// control and its text, the window slot, the cursor and the painted pixels. Run hands a line to
// ExecuteLine, and the tests read the result back through the fixture's accessors for slot 1. What
// one statement stores stays for the next, so the order of the calls within a test matters.
class StatementTest : public SlotOneTest {
protected:
    static void Run(const std::string& line) { ExecuteLine(line, 0); }
};

TEST_F(StatementTest, SetControlStoresKindTextAndGeometry) {
    Run("gui.setcontrol 1, Button, \"Hello, world\", 10, 20, 80, 25");
    EXPECT_EQ(Control(1).Kind, kButton);
    EXPECT_EQ(Text(1), "Hello, world");
    EXPECT_EQ(Control(1).Left, 10);
    EXPECT_EQ(Control(1).Top, 20);
    EXPECT_EQ(Control(1).Width, 80);
    EXPECT_EQ(Control(1).Height, 25);

    struct Case {
        std::string line;
        int16_t kind, width, height;
    };
    // Each row overwrites control 2. SLIDER has the same 7 by 8 as FRAME before it, so it is the
    // kind that shows the effect: an unknown word clears the kind left there. ICON and CHECKBOX
    // ignore the size given, 100 by 100 becoming 31 by 31 and 12 by 12. 2.5 rounds to 2, and -1e9
    // is read with its exponent before it is clamped.
    const std::vector<Case> cases = {
        {"GUI.SETCONTROL 2, TEXTBOX, t, 0, 0, 100, 21", kTextBox, 100, 21},
        {"GUI.SETCONTROL 2, label, t, 0, 0, 5, 6", kLabel, 5, 6},
        {"GUI.SETCONTROL 2, ICON, i.ico, 0, 0, 100, 100", kIcon, 31, 31},
        {"GUI.SETCONTROL 2, CheckBox, c, 0, 0, 100, 100", kCheckBox, 12, 12},
        {"GUI.SETCONTROL 2, RADIOBUTTON, r, 0, 0, 7, 8", kRadioButton, 7, 8},
        {"GUI.SETCONTROL 2, FRAME, f, 0, 0, 7, 8", kFrame, 7, 8},
        {"GUI.SETCONTROL 2, SLIDER, s, 0, 0, 7, 8", kNoControl, 7, 8},
        // One blank is left in front of the word: it matches nothing.
        {"GUI.SETCONTROL 2,  LABEL, t, 0, 0, 7, 8", kNoControl, 7, 8},
        {"GUI.SETCONTROL 2,  ICON, t, 0, 0, 7, 8", kNoControl, 7, 8},
        // Words for numbers read as 0; numbers beyond 16 bits are clamped.
        {"GUI.SETCONTROL 2, BUTTON, b, 0, 0, wide, 99999", kButton, 0, 32767},
        {"GUI.SETCONTROL 2, BUTTON, b, 0, 0, 2.5, -1e9", kButton, 2, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        EXPECT_EQ(Control(2).Kind, c.kind);
        EXPECT_EQ(Control(2).Width, c.width);
        EXPECT_EQ(Control(2).Height, c.height);
    }
}

TEST_F(StatementTest, ControlNumberTest) {
    struct Case {
        std::string number;
        int control;  // 0: nothing changes
    };
    // Halves round to even: 2.5 gives 2, 3.5 gives 4, and 0.5 gives 0, which is refused, while
    // 0.51 gives 1. 15.2 is refused although it would round to 15, so the upper bound holds for
    // the number before rounding. &HF is hexadecimal 15, and the blank inside "1 4" is skipped.
    const std::vector<Case> cases = {
        {"16", 0},  {"0", 0},   {"-1", 0},   {"0.5", 0}, {"15.2", 0}, {"x", 0},    {"", 0},
        {"2.5", 2}, {"3.5", 4}, {"0.51", 1}, {"15", 15}, {"&HF", 15}, {"1 4", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The texts lie apart from the control records, so both are emptied; a hit left by the row
        // before would count against this one.
        Shell().controls.fill(ControlRecord{});
        for (std::string& text : Shell().controlText) text.clear();
        Shell().activeSlot = 1;
        Run("GUI.SETCONTROL " + c.number + ", LABEL, hit, 1, 2, 3, 4");
        for (int n = 1; n <= kControls; ++n) {
            EXPECT_EQ(Control(n).Kind, n == c.control ? kLabel : kNoControl) << "control " << n;
            EXPECT_EQ(Text(n), n == c.control ? "hit" : "") << "control " << n;
        }
    }
}

TEST_F(StatementTest, EraseControlKeepsTheCheckState) {
    Run("GUI.SETCONTROL 4, CHECKBOX, c, 5, 6, 0, 0");
    Control(4).State = -1;
    Control(4).Reserved = 3;
    Run("GUI.ERASECONTROL 4");
    EXPECT_EQ(Control(4).Kind, kNoControl);
    EXPECT_EQ(Text(4), "");
    EXPECT_EQ(Control(4).Left, 0);
    EXPECT_EQ(Control(4).Width, 0);
    EXPECT_EQ(Control(4).State, -1);
    EXPECT_EQ(Control(4).Reserved, 3);
    // Setting the control anew does not clear the state either, so the check outlives both
    // statements.
    Run("GUI.SETCONTROL 4, CHECKBOX, c, 5, 6, 0, 0");
    EXPECT_EQ(Control(4).State, -1);

    Run("GUI.SETCONTROL 5, LABEL, keep, 5, 6, 7, 8");
    Run("GUI.ERASECONTROL 16");
    Run("GUI.ERASECONTROL 0.5");
    EXPECT_EQ(Text(5), "keep");
}

TEST_F(StatementTest, SetWindowCutsTheTitleAndErasesLeaveTheSlotInUse) {
    // The title has 30 characters, of which the first 25 are kept; 20.5 rounds to the even 20.
    Run("GUI.SETWINDOW A title of thirty characters!!, 10, 20.5, 300, 200");
    EXPECT_EQ(Slot(1).Title, "A title of thirty charact");
    EXPECT_EQ(Slot(1).Left, 10);
    EXPECT_EQ(Slot(1).Top, 20);
    EXPECT_EQ(Slot(1).Width, 300);
    EXPECT_EQ(Slot(1).Height, 200);
    // Arguments left out are stored as 0, not kept from the call before: the width goes from 300
    // to 0.
    Run("GUI.SETWINDOW Short");
    EXPECT_EQ(Slot(1).Title, FixedWidth("Short", kTitleWidth));
    EXPECT_EQ(Slot(1).Width, 0);

    Run("GUI.SETWINDOW T, 1, 2, 3, 4");
    Slot(1).Modal = -1;
    Run("GUI.ERASEWINDOW");
    EXPECT_EQ(Slot(1).Title, std::string(kTitleWidth, ' '));
    EXPECT_EQ(Slot(1).Left + Slot(1).Top + Slot(1).Width + Slot(1).Height, 0);
    EXPECT_EQ(Slot(1).Modal, 0);
    EXPECT_EQ(TrimRight(Slot(1).FileName), "scripts\\a.zsf");
    EXPECT_EQ(Slot(1).ZOrder, 1);
}

TEST_F(StatementTest, CenterWindowRoundsHalvesToEven) {
    struct Case {
        int width, height, left, top;
    };
    // The window gets half of the space it leaves free on a screen of 640 by 480: (640 - 301) / 2
    // = 169.5, rounded to the even 170. One larger than the screen gets a negative place, (640 -
    // 700) / 2 = -30, and is not held at 0.
    const std::vector<Case> cases = {
        {301, 101, 170, 190},  // 169.5 and 189.5
        {303, 103, 168, 188},  // 168.5 and 188.5
        {640, 480, 0, 0},
        {700, 500, -30, -10},
    };
    for (const Case& c : cases) {
        Run("GUI.SETWINDOW t, 5, 5, " + std::to_string(c.width) + ", " + std::to_string(c.height));
        Run("GUI.CENTERWINDOW");
        EXPECT_EQ(Slot(1).Left, c.left) << c.width;
        EXPECT_EQ(Slot(1).Top, c.top) << c.height;
    }
    for (const char* size : {"0, 100", "100, 0", "-5, 100"}) {
        Run(std::string("GUI.SETWINDOW t, 5, 6, ") + size);
        Run("GUI.CENTERWINDOW");
        EXPECT_EQ(Slot(1).Left, 5) << size;
        EXPECT_EQ(Slot(1).Top, 6) << size;
    }
}

TEST_F(StatementTest, SetModalTakesTrueOrFalseOnly) {
    Run("GUI.SETMODAL  true ");
    EXPECT_EQ(Slot(1).Modal, -1);
    // Another word, or none, leaves the flag as it stood, here the -1 that TRUE stored.
    Run("GUI.SETMODAL yes");
    EXPECT_EQ(Slot(1).Modal, -1);
    Run("GUI.SETMODAL");
    EXPECT_EQ(Slot(1).Modal, -1);
    Run("GUI.SETMODAL False");
    EXPECT_EQ(Slot(1).Modal, 0);
}

TEST_F(StatementTest, UnknownWordsAndLabelsDoNothing) {
    Run("GUI.SETWINDOW keep, 1, 2, 3, 4");
    const ScriptSlot before = Slot(1);
    // A comma right behind the statement's word spoils the match, so "GUI.SETWINDOW, x" does not
    // change the title to x.
    for (const char* line : {"$LABELSET start", "GUI.SETWINDOWS x, 9, 9, 9, 9", "END SUB",
                             "hello world", "   ", "GUI.SETWINDOW, x", "sub script_load"})
        Run(line);
    EXPECT_EQ(Slot(1).Title, before.Title);
    EXPECT_EQ(Slot(1).Left, before.Left);
    EXPECT_EQ(Slot(1).Height, before.Height);
}

TEST_F(StatementTest, CursorStatementsNestLikeTheDriver) {
    ShowCursor();
    ASSERT_TRUE(Sys().CursorShown());
    Run("GUI.HIDECURSOR");
    Run("gui.hidecursor");
    EXPECT_FALSE(Sys().CursorShown());
    // Hides are counted: after two of them the first show still leaves the cursor hidden.
    Run("GUI.SHOWCURSOR");
    EXPECT_FALSE(Sys().CursorShown());
    Run("GUI.SHOWCURSOR");
    EXPECT_TRUE(Sys().CursorShown());
}

TEST_F(StatementTest, DrawStatementsPaintTheActiveWindow) {
    Run("GUI.SETWINDOW Drawn, 100, 100, 200, 150");
    Run("GUI.SETCONTROL 1, BUTTON, OK, 10, 10, 60, 25");
    ShowCursor();
    // A control is painted only when asked for, with the cursor hidden around it.
    Run("GUI.DRAWCONTROL 1");
    // The window's corner, then the frame of 7 or the title band of 25, then the control's own 10.
    // Adding 30 and 12 gives 147, 147, about the middle of the 60 by 25 button.
    const int x = 100 + 7 + 10, y = 100 + 25 + 10;
    EXPECT_NE(Sys().graphics.Pixel(x + 30, y + 12), 0);
    EXPECT_TRUE(Sys().CursorShown());
    // This point in the title band is still 0 because GUI.SETWINDOW only stores the window;
    // GUI.DRAWWINDOW below paints it.
    EXPECT_EQ(Sys().graphics.Pixel(150, 101), 0);

    Run("GUI.DRAWWINDOW");
    EXPECT_NE(Sys().graphics.Pixel(150, 101), 0);
    EXPECT_TRUE(Sys().CursorShown());
}

}  // namespace
}  // namespace zrn::test
