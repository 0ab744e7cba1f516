// SPDX-License-Identifier: MIT
// Back from the task manager, a sub or an edit under way goes on in its own
// window while that window is there, whatever the visit made active; from
// the main loop, the window in front takes over from one that was ended.
#include <gtest/gtest.h>

#include "tests/events/TaskManagerFixture.h"

namespace zrn::test {

namespace {

// P in slot 1, W in slot 2 (active), Q in slot 3 once W's button 3 loaded
// it: Q is in front while W keeps the focus. W's button 1 sleeps, then
// jumps to a label that renames W; W's box 2 renames W when edited.
class WorkingWindowTest : public ScriptedShellTest {
protected:
    void SetUp() override {
        ScriptedShellTest::SetUp();
        Script("p.zsf", WindowScript("GUI.SETWINDOW P, 10, 10, 200, 140"));
        Script("q.zsf", WindowScript("GUI.SETWINDOW Q, 430, 10, 200, 140"));
        Script("n.zsf", WindowScript("GUI.SETWINDOW N, 220, 300, 200, 140"));
        Script("m.zsf", WindowScript("GUI.SETWINDOW M, 10, 300, 200, 140\nGUI.SETMODAL TRUE"));
        Script("w.zsf", WindowScript("GUI.SETWINDOW W, 220, 10, 200, 140\n"
                                     "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 30\n"
                                     "GUI.SETCONTROL 2, TEXTBOX, ab, 10, 50, 90, 20\n"
                                     "GUI.SETCONTROL 3, BUTTON, Q, 100, 10, 80, 30",
                                     "sub control3_click\nLOAD q.zsf\nend sub\n"
                                     "sub control1_click\nSLEEP 10\nGOTO on\nend sub\n"
                                     "sub control2_edit\nGUI.SETWINDOW W edited, 220, 10, 200, "
                                     "140\nGUI.DRAWWINDOW\nend sub\n"
                                     "sub elsewhere\n$LABELSET on\nGUI.SETWINDOW W busy, 220, 10, "
                                     "200, 140\nGUI.DRAWWINDOW\nend sub\n"));
        Start({"p.zsf", "w.zsf"});
    }
    static constexpr const char* kLoadQ = "click 332 50\n+4 ";
};

struct ReturnCase {
    const char* what;
    std::string events;  // after Q was loaded
    int activeAfter;     // the active slot once the work is over
    std::string titleOfW;
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.what; }

class WorkingWindowCaseTest : public WorkingWindowTest,
                              public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(WorkingWindowCaseTest, WorkGoesOnInItsOwnWindow) {
    const ReturnCase& c = GetParam();
    Run(std::string(kLoadQ) + c.events + "wait 1\n");
    ASSERT_EQ(SlotsOf("q.zsf"), std::vector<int>{3});
    EXPECT_EQ(Shell().activeSlot, c.activeAfter);
    EXPECT_EQ(Title(2), c.titleOfW);
    EXPECT_EQ(Title(3), "Q") << "Q's title is never W's to set";
    EXPECT_EQ(Sys().mouseDriver.hideCount, 0);
    // Whatever is active is drawn so: the screen is what a repaint gives.
    EXPECT_EQ(PixelsUnlikeRepaint(), 0);
}

const std::string kGoThen = "click 247 55\n+4 key F10\n";
const std::string kEditThen = "click 247 95\n+4 type c\nkey F10\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingWindowCaseTest,
    ::testing::Values(
        ReturnCase{"R", kGoThen + "key R\ntype n.zsf\nkey Enter\n+20 ", 2, "W busy"},
        ReturnCase{"OwnWindowEnded", kGoThen + "key 2\nkey Esc\n+20 ", 3, ""},
        ReturnCase{"OtherEndedOwnNotInFront", kGoThen + "key 1\nkey Esc\n+20 ", 2, "W busy"},
        ReturnCase{"OtherEndedThenR", kGoThen + "key 1\nkey R\ntype n.zsf\nkey Enter\n+20 ", 2,
                   "W busy"},
        // The modal newcomer (slot 1, P's) comes forward at the sub's end.
        ReturnCase{"ModalNewcomer", kGoThen + "key 1\nkey R\ntype m.zsf\nkey Enter\n+20 ", 1,
                   "W busy"},
        ReturnCase{"EditOtherEnded", kEditThen + "key 1\nkey Esc\n+4 type d\nkey Enter\n+4 ", 2,
                   "W edited"},
        ReturnCase{"EditOwnWindowEnded", kEditThen + "key 2\nkey Esc\n+4 type d\nkey Enter\n+4 ", 3,
                   ""},
        ReturnCase{"MainLoop", "key F10\nkey 1\nkey Esc\n+4 ", 3, "W"}),
    [](const ::testing::TestParamInfo<ReturnCase>& param) {
        return std::string(param.param.what);
    });

// The edit goes on in W's box with W's text, and the keys typed after the
// visit reach it.
TEST_F(WorkingWindowTest, EditKeepsItsTextAcrossTheVisit) {
    Run(std::string(kLoadQ) +
        "click 247 95\n+4 type c\nkey F10\nkey 1\nkey Esc\n+4 type d\n"
        "key Enter\n+4 wait 1\n");
    ASSERT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Text(2), "abcd");
    EXPECT_EQ(Title(2), "W edited");
}

}  // namespace
}  // namespace zrn::test
