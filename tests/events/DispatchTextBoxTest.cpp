// SPDX-License-Identifier: MIT
// Typing into a text box reached by a click, through the main loop.
#include <gtest/gtest.h>

#include "tests/events/DesktopFixture.h"

namespace zrn::test {
namespace {

// Text box 1 of Width 90 (ten characters) covers (117,135)-(207,155).
std::string BoxScript(const std::string& text) {
    return WindowScript(
        "GUI.SETWINDOW Typing, 100, 100, 200, 150\n"
        "GUI.SETCONTROL 1, TEXTBOX, " +
            text + ", 10, 10, 90, 20",
        "sub control1_edit\nLOAD count.zsf\nend sub\n");
}

struct EditCase {
    const char* name;
    std::string initial;
    std::string keys;  // event lines after the click
    std::string result;
};

class TextBoxTest : public DesktopTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextBoxTest, ClickThenKeysGiveTheTextAndRunTheEditSub) {
    Script("t.zsf", BoxScript(GetParam().initial));
    Start({"t.zsf"});
    Run("click 150 145\n" + GetParam().keys);
    EXPECT_EQ(Text(1), GetParam().result);
    EXPECT_EQ(Runs(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextBoxTest,
    ::testing::Values(
        EditCase{"TenCharacters", "", "type abcdefghijkl\nkey Enter\n", "abcdefghij"},
        EditCase{"EscapeRestores", "keep",
                 "type xy\nkey Backspace\nkey Backspace\nkey Backspace\nkey Esc\n", "keep"},
        EditCase{"BackspaceOnEmpty", "", "key Backspace\nkey Backspace\nkey Enter\n", ""},
        EditCase{"HighCodes", "",
                 "key code 127\nkey code 175\nkey code 176\nkey code 255\nkey Enter\n", "\x7f\xaf"},
        EditCase{"LongerThanRoom", "abcdefghijkl", "key Backspace\nkey x\nkey Enter\n",
                 "abcdefghijk"},
        EditCase{"ExtendedKeysIgnored", "ab", "key Left\nkey Tab\nkey c\nkey Enter\n", "abc"}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST_F(DesktopTest, TextBoxReleasedOutsideIsNotEdited) {
    Script("t.zsf", BoxScript("same"));
    Start({"t.zsf"});
    Run("move 150 145\ndown\n+2 move 250 220\n+2 up\n+2 type abc\nkey Enter\n");
    EXPECT_EQ(Text(1), "same");
    EXPECT_EQ(Runs(), 0);
}

}  // namespace
}  // namespace zrn::test

namespace zrn::test {
namespace {

// Closing the edited window from the task manager ends the edit: the box of
// the same number in the window that becomes active is neither typed into
// nor given an edit sub run.
TEST_F(DesktopTest, EditEndsWhenItsWindowClosesEvenIfTheNextHasTheSameBox) {
    Script("b.zsf", WindowScript("GUI.SETWINDOW Other, 300, 250, 200, 150\n"
                                 "GUI.SETCONTROL 1, TEXTBOX, bee, 10, 10, 90, 20",
                                 "sub control1_edit\nLOAD count.zsf\nend sub\n"));
    Script("a.zsf", BoxScript("ay"));
    Start({"b.zsf", "a.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    Run("click 150 145\n+5 key F10\n+5 key 2\n+5 key Esc\n+5 type xyz\nkey Enter\n");
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Text(1), "bee");
    EXPECT_EQ(Runs(), 0);
}

}  // namespace
}  // namespace zrn::test
