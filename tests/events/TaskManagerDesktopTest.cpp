// SPDX-License-Identifier: MIT
// What the task manager leaves behind on the desktop: a sub whose script it
// ended stops even inside a LOAD, the pointer is shown, and a modal script
// started from its prompt has the focus.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/events/TaskManagerFixture.h"

namespace zrn::test {
namespace {

const std::string kLoop = "$LABELSET top\nGOTO top";

class TaskManagerDesktopTest : public ScriptedShellTest {};

// A's button loads B, whose load sub sleeps long enough for the user to end
// A from the task manager. The rest of A's sub would make A's freed slot
// modal and give it a control.
TEST_F(TaskManagerDesktopTest, ASubWhoseScriptEndedDuringItsLoadStops) {
    Script("a.zsf", WindowScript("GUI.SETWINDOW A, 10, 10, 200, 140\n"
                                 "GUI.SETCONTROL 1, BUTTON, Open, 10, 10, 80, 30",
                                 "sub control1_click\nLOAD b.zsf\nGUI.SETMODAL TRUE\n"
                                 "GUI.SETCONTROL 5, BUTTON, Stale, 10, 60, 50, 20\n"
                                 "LOAD m1.zsf\nend sub\n"));
    Script("b.zsf", WindowScript("GUI.SETWINDOW B, 300, 10, 200, 140\n"
                                 "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 30\n"
                                 "SLEEP 18\nSLEEP 18",
                                 "sub control1_click\nLOAD count.zsf\nend sub\n"));
    Script("c.zsf", WindowScript("GUI.SETWINDOW C, 10, 300, 200, 140"));
    Start({"a.zsf"});
    struct Seen {
        int active;
        int16_t modalOfSlot1;
        std::string fileOfSlot1;
        int controls;
    };
    std::vector<Seen> seen;
    OnDump([&] {
        int controls = 0;
        for (int i = 1; i <= kControls; ++i) controls += Control(i).Kind != kNoControl;
        seen.push_back({Shell().activeSlot, Slot(1).Modal, TrimRight(Slot(1).FileName), controls});
    });
    Run("click 40 55\n+10 key F10\n+4 key 1\nkey Esc\n"
        "+50 dump ended\n"
        "key F10\n+4 key R\ntype c.zsf\nkey Enter\n"
        "+10 click 100 350\n+4 dump reused\n"   // activates C, loaded into A's old slot
        "+4 click 340 55\n+4 click 340 55\n");  // B's button still answers
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].active, 2) << "B keeps the focus; the free slot never gets it";
    EXPECT_EQ(seen[0].fileOfSlot1, "");
    EXPECT_EQ(seen[0].modalOfSlot1, 0);
    EXPECT_EQ(seen[1].active, 1);
    EXPECT_EQ(seen[1].fileOfSlot1, "SCRIPTS\\C.ZSF");
    EXPECT_EQ(seen[1].modalOfSlot1, 0);
    EXPECT_EQ(seen[1].controls, 0) << "nothing of A is left in its slot";
    EXPECT_EQ(Runs("m1.zsf"), 0);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(Shell().activeSlot, 2);
}

struct HideCase {
    const char* what;
    std::string click, events;
};

void PrintTo(const HideCase& c, std::ostream* out) { *out << c.what; }

class PointerTest : public ScriptedShellTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(PointerTest, ComesBackWithTheScriptThatHidIt) {
    StartWindows(2, "", GetParam().click);
    Run(ButtonClick(2) + "\n" + GetParam().events + "+10 wait 1\n");
    EXPECT_EQ(SlotsOf("w2.zsf"), std::vector<int>{});
    EXPECT_EQ(Sys().mouseDriver.hideCount, 0);
}

const std::string kEndSlot2 = "+10 key F10\n+4 key 2\nkey Esc\n";

INSTANTIATE_TEST_SUITE_P(
    Endings, PointerTest,
    ::testing::Values(
        HideCase{"hid, then looped until ended from the task manager", "GUI.HIDECURSOR\n" + kLoop,
                 kEndSlot2},
        HideCase{"hid twice, then looped", "GUI.HIDECURSOR\nGUI.HIDECURSOR\n" + kLoop, kEndSlot2},
        HideCase{"hid, then closed its own window", "GUI.HIDECURSOR\nGUI.UNLOAD ME", ""}));

// The pointer a script still running has hidden stays hidden when another
// script is ended.
TEST_F(TaskManagerDesktopTest, HidesOfAScriptStillRunningStay) {
    StartWindows(2, "", "GUI.HIDECURSOR");
    Run(ButtonClick(2) + "\n+10 key F10\n+4 key 1\nkey Esc\n+10 wait 1\n");
    EXPECT_EQ(SlotsOf("w1.zsf"), std::vector<int>{});
    EXPECT_EQ(Sys().mouseDriver.hideCount, -1);
}

TEST_F(TaskManagerDesktopTest, AModalScriptStartedFromThePromptHasTheFocus) {
    Script("modal.zsf", WindowScript("GUI.SETWINDOW Modal, 300, 300, 200, 140\n"
                                     "GUI.SETCONTROL 1, BUTTON, OK, 10, 10, 80, 30\n"
                                     "GUI.SETMODAL TRUE"));
    StartWindows(2);
    Run("key F10\n+4 key R\ntype modal.zsf\nkey Enter\n+10 wait 1\n");
    ASSERT_EQ(SlotsOf("modal.zsf"), std::vector<int>{3});
    EXPECT_EQ(Shell().activeSlot, 3);
    EXPECT_EQ(Slot(3).ZOrder, 1);
    EXPECT_EQ(Shell().controlText[1], "OK") << "its controls are in the tables";
    EXPECT_EQ(PixelsUnlikeRepaint(), 0) << "drawn as the active window, in front";
}

}  // namespace
}  // namespace zrn::test
