// SPDX-License-Identifier: MIT
// Text-box editing driven by queued keys: the length limit, Escape,
// Backspace's caret cell, the accepted codes and a visit to the task manager.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "events/EditTextBox.h"
#include "tests/ui/UiTest.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"

namespace zrn::test {
namespace {

// Runs the text-box editor to completion against scripted key events, then checks the stored text
// and the pixels it painted. Editing blocks until its keys end it, so a script is queued first and
// anything to be seen midway has to happen inside a "dump" event. Those events run the queued
// steps in order, which lets a test paint over the box or sample it between two keys. Screen
// comparisons rely on the desktop having been painted once during set-up.
class EditTextBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Window(1, 20, 20, 300, 200, "Editor", 1);
        Shell().activeSlot = 1;
        Box(90, "");
        RedrawDesktop();
    }
    // Calling this again replaces control 1, text included, so a test can change the width without
    // rebuilding the window.
    void Box(int width, const std::string& text) { Control(1, kTextBox, 50, 40, width, 21, text); }
    // The script needs an ending key such as Enter or Esc. The result is read back from the
    // shell's control text, so it also shows a text cleared from outside the editor.
    std::string Edit(const std::string& events) {
        Events(events);
        EditTextBox(1);
        return Shell().controlText[1];
    }
    // Steps run in turn by "dump" events, to act or look in the middle of editing.
    std::vector<std::function<void()>> steps;
    // May be called before the steps are added, because the list is read when a dump event
    // arrives. Dumps beyond the last step do nothing. A step must not add further steps: growing
    // the vector could move the function while it runs.
    void UseSteps() {
        platform->dumpState = [this] {
            if (!steps.empty()) {
                steps.front()();
                steps.erase(steps.begin());
            }
            return std::string("{}");
        };
    }
};

TEST_F(EditTextBoxTest, MaximumLengthIsRoundedTowardsMinusInfinity) {
    struct Case {
        int width;
        std::string typed, result;
    };
    // The results fit floor((width - 10) / 8), with nothing accepted at zero or below: 97 gives 87
    // / 8, so 10, while 98 gives 88 / 8 = 11.
    const Case cases[] = {
        {90, "abcdefghijk", "abcdefghij"},  // the eleventh is ignored
        {97, "abcdefghijk", "abcdefghij"},
        {98, "abcdefghijk", "abcdefghijk"},
        {17, "abc", ""},
        {18, "abc", "a"},
        {5, "abc", ""},
        {-100, "abc", ""},
    };
    for (const Case& c : cases) {
        Box(c.width, "");
        EXPECT_EQ(Edit("type " + c.typed + "\nkey Enter"), c.result) << c.width;
    }
}

TEST_F(EditTextBoxTest, BackspaceStillWorksAtTheLimit) {
    // The "k" is refused at ten characters, two Backspaces leave "abcdefgh", then "yz" fills the
    // box again and "!" is refused.
    EXPECT_EQ(Edit("type abcdefghijk\nkey Backspace\nkey Backspace\ntype yz!\nkey Enter"),
              "abcdefghyz");
}

TEST_F(EditTextBoxTest, EscapeRestoresTheTextExactly) {
    // The tab could not be typed back in, so the old text has to be restored as a whole, trailing
    // space included.
    Box(200, "keep  me\t ");
    EXPECT_EQ(Edit("key Backspace\nkey Backspace\ntype xyz\nkey Backspace\nkey Esc"),
              "keep  me\t ");
}

TEST_F(EditTextBoxTest, AcceptedCodesAreThirtyTwoToOneSeventyFive) {
    // Wide enough for 23 characters, so a missing code was refused for its value and not for lack
    // of room.
    Box(200, "");
    const std::string text = Edit(
        "key code 31\nkey code 32\nkey code 127\nkey code 128\nkey code 175\nkey code 176\n"
        "key code 255\nkey Tab\nkey F1\nkey Left\nkey code 0\nkey Enter");
    EXPECT_EQ(text, "\x20\x7F\x80\xAF");
}

TEST_F(EditTextBoxTest, TypingRepaintsTheBoxWithTheCaretAndEnterWithout) {
    UseSteps();
    std::vector<uint8_t> whileEditing;
    steps.push_back(
        [&] { whileEditing.assign(Sys().graphics.Pixels(), Sys().graphics.Pixels() + 640 * 480); });
    Edit("type ab\ndump look.json\nkey Enter");
    // Copied before the caret is drawn below, since that call changes the same pixel buffer.
    const std::vector<uint8_t> done(Sys().graphics.Pixels(), Sys().graphics.Pixels() + 640 * 480);
    DrawTextBox(1, Caret::Shown);
    EXPECT_EQ(std::vector<uint8_t>(Sys().graphics.Pixels(), Sys().graphics.Pixels() + 640 * 480),
              whileEditing);
    // A repaint from scratch must match the screen left by Enter, which proves no caret pixels
    // stayed behind.
    Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
    RedrawDesktop();
    EXPECT_EQ(std::vector<uint8_t>(Sys().graphics.Pixels(), Sys().graphics.Pixels() + 640 * 480),
              done);
    EXPECT_TRUE(Sys().CursorShown());
}

TEST_F(EditTextBoxTest, BackspaceRepaintsOnlyTheCaretCell) {
    Box(200, "\xDB\xDB\xDB");
    const int tx = ControlX(1) + 5, ty = ControlY(1) + 4;  // Height 21: text row + 4
    UseSteps();
    // Cover the whole box, then see what one Backspace paints over it.
    steps.push_back([&] {
        // Colour 4 marks whatever Backspace leaves alone, including the two blocks that remain in
        // the text.
        Sys().graphics.FillBox(ControlX(1), ControlY(1), ControlX(1) + 200, ControlY(1) + 21, 4);
    });
    std::vector<std::string> rows;
    steps.push_back([&] {
        // Samples one row above and below the cell and two columns on either side, so painting too
        // much shows as well as too little.
        for (int y = ty - 1; y <= ty + 15; ++y) rows.push_back(Row(tx + 14, tx + 28, y));
    });
    EXPECT_EQ(Edit("dump paint.json\nkey Backspace\ndump look.json\nkey Enter"), "\xDB\xDB");
    // The cell from tx + 16 to tx + 26, ty to ty + 14, with the caret at tx + 18.
    std::vector<std::string> expected;
    expected.push_back("444444444444444");
    expected.push_back("44fffffffffff44");
    // Two remaining characters take 16 pixels, and the caret stands 2 further right: index 4 in a
    // row sampled from tx + 14. It leaves the cell's first and last rows blank.
    for (int r = 1; r <= 13; ++r) expected.push_back("44ff0ffffffff44");
    expected.push_back("44fffffffffff44");
    expected.push_back("444444444444444");
    EXPECT_EQ(rows, expected);
}

TEST_F(EditTextBoxTest, BackspaceOnEmptyRepaintsTheCaretAtTheStart) {
    const int tx = ControlX(1) + 5, ty = ControlY(1) + 4;
    UseSteps();
    // Covers just the cell at the text's start, so the caret must come back at tx + 2 although
    // there was nothing to delete.
    steps.push_back([&] { Sys().graphics.FillBox(tx, ty, tx + 10, ty + 14, 4); });
    std::vector<std::string> rows;
    steps.push_back([&] {
        for (int y = ty; y <= ty + 14; ++y) rows.push_back(Row(tx, tx + 10, y));
    });
    EXPECT_EQ(Edit("dump paint.json\nkey Backspace\ndump look.json\nkey Enter"), "");
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0], "fffffffffff");
    EXPECT_EQ(rows[7], "ff0ffffffff");
    EXPECT_EQ(rows[14], "fffffffffff");
}

TEST_F(EditTextBoxTest, TaskManagerVisitRepaintsTheBoxAndEditingGoesOn) {
    Box(200, "ab");
    UseSteps();
    std::vector<std::string> caretRow;
    steps.push_back(
        [&] { caretRow.push_back(Row(ControlX(1) + 5, ControlX(1) + 30, ControlY(1) + 10)); });
    // The look happens after Esc has left the task manager and before "c" is typed, so it sees the
    // repaint made on return.
    EXPECT_EQ(Edit("key F10\n+5 key Esc\n+5 dump look.json\nkey c\nkey Enter"), "abc");
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
    ASSERT_EQ(caretRow.size(), 1u);
    // Index 16 is the first pixel after "ab" at 8 pixels a character; the caret is two columns
    // beyond it.
    EXPECT_EQ(caretRow[0].substr(16, 3),
              "ff0");  // the caret after "ab" again, on the desktop's repaint
    EXPECT_TRUE(Sys().CursorShown());
}

TEST_F(EditTextBoxTest, EditingIsAbandonedWhenTheWindowClosesInTheTaskManager) {
    Box(200, "ab");
    // "1" ends the script in slot 1; its text box goes with it.
    EXPECT_EQ(Edit("key F10\n+5 key 1\n+5 key Esc\n+5 key x\nkey Enter"), "");
    EXPECT_EQ(Shell().controls[1].Kind, kNoControl);
    EXPECT_FALSE(SlotInUse(1));
    // Checked because the empty text alone would not show whether the editor had gone on reading
    // keys for a control that no longer exists.
    EXPECT_EQ(backend->Pending(), 2u);  // returned at once: "x" and Enter were never read
    EXPECT_TRUE(Sys().CursorShown());
}

}  // namespace
}  // namespace zrn::test
