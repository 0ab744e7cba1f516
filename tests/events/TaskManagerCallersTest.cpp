// SPDX-License-Identifier: MIT
// F10 from everywhere it is read: the main loop, a running sub (also an
// unload sub during a shutdown) and text-box editing; each caller goes on
// only while its slot or control still exists.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "state/StartToken.h"
#include "tests/events/TaskManagerFixture.h"

namespace zrn::test {
namespace {

class TaskManagerCallersTest : public ScriptedShellTest {};

const char* const kEndlessLoop = "$LABELSET top\nGOTO top";

TEST_F(TaskManagerCallersTest, LoopingSubEndsWhenItsScriptIsClosedThere) {
    StartWindows(2, "", kEndlessLoop);
    CapturePages();
    EXPECT_EQ(Run(ButtonClick(2) + "\n+10 key F10\n+4 dump d\nkey 2\nkey Esc\n"
                                   "+10 key F10\n+4 dump d\nkey Esc\n"),
              3);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rows[4], Pad("Scripts running:  2 ")) << "opened from inside the sub";
    EXPECT_EQ(pages[1].rows[4], Pad("Scripts running:  1 ")) << "opened from the main loop again";
    EXPECT_EQ(SlotsOf("w2.zsf"), std::vector<int>{});
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
}

// Esc goes back into the sub, which loops on: the mouse is not read, so a
// click on the other window activates nothing.
TEST_F(TaskManagerCallersTest, LoopingSubGoesOnAfterEscAndExitEndsIt) {
    StartWindows(2, "", kEndlessLoop);
    EXPECT_EQ(Run(ButtonClick(2) + "\n+10 key F10\n+4 key Esc\n+4 " + ButtonClick(1) +
                  "\n+10 key F10\n+4 key E\nkey Y\n"),
              0);
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(2).ZOrder, 1);
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
}

// During a restart's unload round: closing the looping script lets the
// round go on to the next slot, whose loop the exit then ends with the
// marker, although the running shutdown was a restart.
TEST_F(TaskManagerCallersTest, UnloadSubDuringAShutdownReachesTheTaskManager) {
    StartWindows(2, kEndlessLoop, "GUI.RELOAD");
    CapturePages();
    EXPECT_EQ(Run(ButtonClick(2) + "\n+10 key F10\n+4 dump d\nkey 1\nkey Esc\n"
                                   "+10 key F10\n+4 dump d\nkey E\nkey Y\n"),
              0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rows[4], Pad("Scripts running:  2 "));
    EXPECT_EQ(pages[1].rows[4], Pad("Scripts running:  1 "));
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
}

TEST_F(TaskManagerCallersTest, EditingGoesOnAfterEsc) {
    StartWindows(2);
    CapturePages();
    EXPECT_EQ(
        Run(TextBoxClick(2) + "\n+4 key c\nkey F10\n+4 dump d\nkey Esc\n+4 key d\nkey Enter\n"), 3);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].mode, ScreenMode::Text);
    EXPECT_EQ(Shell().controlText[2], "abcd");
    EXPECT_EQ(Sys().mouseDriver.hideCount, 0);
}

TEST_F(TaskManagerCallersTest, EditingEndsWhenItsWindowIsClosedThere) {
    StartWindows(2);
    Script("plain.zsf", "sub script_load\nGUI.SETWINDOW Plain, 10, 300, 200, 140\nend sub\n");
    // Slot 1 holds a window without a text box 2.
    Run("key F10\n+4 key 1\nkey R\ntype plain.zsf\nkey Enter\n");
    ASSERT_EQ(SlotsOf("plain.zsf"), std::vector<int>{1});
    CapturePages();
    EXPECT_EQ(Run(TextBoxClick(2) + "\n+4 key c\nkey F10\n+4 key 2\nkey Esc\n+4 key x\nkey Enter\n"
                                    "+4 key F10\n+4 dump d\nkey Esc\n"),
              3);
    EXPECT_EQ(SlotsOf("w2.zsf"), std::vector<int>{});
    EXPECT_EQ(Shell().activeSlot, 1);
    ASSERT_EQ(pages.size(), 1u) << "the main loop reads keys again";
    EXPECT_EQ(Sys().mouseDriver.hideCount, 0);
}

}  // namespace
}  // namespace zrn::test
