// SPDX-License-Identifier: MIT
// One press acts on the one window it landed on: when that window goes away
// during the press, nothing of the press reaches the window below.
#include <gtest/gtest.h>

#include "tests/events/DesktopFixture.h"

namespace zrn::test {
namespace {

// Lower (slot 1): client from (107,125). Button 2 covers (117,135)-(197,165)
// and check box 3 (127,140)-(139,152), both under the press at (130,145);
// check box 1 lies elsewhere. Every sub loads a marker.
const std::string kLower = WindowScript(
    "GUI.SETWINDOW Lower, 100, 100, 300, 200\n"
    "GUI.SETCONTROL 1, CHECKBOX, , 200, 150, 0, 0\n"
    "GUI.SETCONTROL 2, BUTTON, Clear, 10, 10, 80, 30\n"
    "GUI.SETCONTROL 3, CHECKBOX, , 20, 15, 0, 0",
    "sub control1_check\nLOAD m1.zsf\nend sub\n"
    "sub control2_click\nLOAD m2.zsf\nend sub\n"
    "sub control3_check\nLOAD m3.zsf\nend sub\n"
    "sub window_click\nLOAD mw.zsf\nend sub\n");

// Upper (slot 2, active, in front): client from (97,115); its control 1 lies
// over the press too.
std::string Upper(const std::string& control, const std::string& sub, const std::string& body) {
    return WindowScript("GUI.SETWINDOW Upper, 90, 90, 200, 150\nGUI.SETCONTROL 1, " + control,
                        "sub " + sub + "\n" + body + "\nend sub\n");
}

const std::string kCloseButton = "BUTTON, Close, 20, 20, 60, 30";
const std::string kCheckBox = "CHECKBOX, , 30, 25, 0, 0";
const std::string kLoop = "$LABELSET top\nGOTO top";
const std::string kEndUpperThere = "click 130 145\n+10 key F10\n+4 key 2\n";

struct GoneCase {
    const char* what;
    std::string control, sub, body, events;
};

void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.what; }

std::string CaseName(const ::testing::TestParamInfo<GoneCase>& param) {
    const char* names[] = {"UnloadMe", "ButtonLoopEnded", "CheckBoxLoopEnded", "SlotReused"};
    return names[param.index];
}

class GoneWindowTest : public DesktopTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneWindowTest, TakesTheRestOfItsPressWithIt) {
    const GoneCase& c = GetParam();
    Script("lower.zsf", kLower);
    Script("upper.zsf", Upper(c.control, c.sub, c.body));
    Script("other.zsf", "sub script_load\nGUI.SETWINDOW Other, 400, 300, 100, 100\nend sub\n");
    Start({"lower.zsf", "upper.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    Run(c.events + "+10 wait 1\n");
    EXPECT_EQ(SlotsOf("upper.zsf"), std::vector<int>{});
    EXPECT_EQ(Shell().activeSlot, 1);
    for (const char* marker : {"m1.zsf", "m2.zsf", "m3.zsf", "mw.zsf"})
        EXPECT_EQ(Runs(marker), 0) << marker;
    EXPECT_EQ(Control(1).State, 0);
    EXPECT_EQ(Control(3).State, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GoneWindowTest,
    ::testing::Values(GoneCase{"Close runs GUI.UNLOAD ME", kCloseButton, "control1_click",
                               "GUI.UNLOAD ME", "click 130 145\n"},
                      GoneCase{"a button's loop ended from the task manager", kCloseButton,
                               "control1_click", kLoop, kEndUpperThere + "key Esc\n"},
                      GoneCase{"a check box's loop ended from the task manager", kCheckBox,
                               "control1_check", kLoop, kEndUpperThere + "key Esc\n"},
                      GoneCase{"the ended script's slot given to another script", kCloseButton,
                               "control1_click", kLoop,
                               kEndUpperThere + "key R\ntype other.zsf\nkey Enter\n"}),
    CaseName);

class OnePressTest : public DesktopTest {};

// The sub of the window that took the press goes on, and acts on the
// window that became active, as any sub after GUI.UNLOAD ME does; only the
// dispatch stops.
TEST_F(OnePressTest, TheRestOfAnUnloadingSubStillRuns) {
    Script("lower.zsf", kLower);
    Script("upper.zsf", Upper(kCloseButton, "control1_click", "GUI.UNLOAD ME\nLOAD count.zsf"));
    Start({"lower.zsf", "upper.zsf"});
    Run("click 130 145\n");
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(Runs("m2.zsf") + Runs("m3.zsf") + Runs("mw.zsf"), 0);
}

// A check box whose sub asks a modal question: the tick lands on the
// clicked box in its own window, not on the modal window's box of the same
// number, and shows once that window is active again.
TEST_F(OnePressTest, CheckBoxTicksInItsOwnWindowWhateverItsSubOpens) {
    Script("lower.zsf", kLower);
    Script("upper.zsf", Upper(kCheckBox, "control1_check", "LOAD really.zsf"));
    Script("really.zsf", WindowScript("GUI.SETWINDOW Really?, 300, 250, 200, 120\n"
                                      "GUI.SETCONTROL 1, CHECKBOX, , 10, 10, 0, 0\n"
                                      "GUI.SETCONTROL 2, BUTTON, Yes, 10, 40, 60, 30\n"
                                      "GUI.SETMODAL TRUE",
                                      "sub control2_click\nGUI.UNLOAD ME\nend sub\n"));
    Start({"lower.zsf", "upper.zsf"});
    Run("click 130 145\n+10 wait 1\n");
    ASSERT_EQ(SlotsOf("really.zsf"), std::vector<int>{3});
    ASSERT_EQ(Shell().activeSlot, 3);
    EXPECT_EQ(Control(1).State, 0) << "the modal window's own box";
    Run("click 330 325\n+10 wait 1\n");
    ASSERT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Control(1).State, -1);
    // A second click unticks it the same way.
    Run("click 130 145\n+10 click 330 325\n+10 wait 1\n");
    ASSERT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Control(1).State, 0);
    EXPECT_EQ(PixelsUnlikeRepaint(), 0) << "the box is drawn as it stands";
}

}  // namespace
}  // namespace zrn::test
