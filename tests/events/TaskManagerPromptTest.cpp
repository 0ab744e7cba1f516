// SPDX-License-Identifier: MIT
// The task manager's run-script prompt: limits, tones, errors and loading.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "script/Flow.h"
#include "tests/events/TaskManagerFixture.h"

namespace zrn::test {
namespace {

// Each test opens the prompt through the main loop with F10 and R, and judges it mostly by
// rows[24], the bottom row, where the prompt and its messages appear. CapturePages() comes after
// the start, so that pages[0] is the first dump of the events under test.
class TaskManagerPromptTest : public ScriptedShellTest {
protected:
    // Counts the error tones, 300 Hz for 2 ticks. A tone of any other kind makes the result -1, so
    // comparing with an expected count also proves that nothing else sounded.
    int ErrorTones() const {
        int count = 0;
        for (const auto& [hertz, ticks] : Sys().tones) count += (hertz == 300 && ticks == 2);
        return static_cast<int>(Sys().tones.size()) == count ? count : -1;
    }
};

// 26 characters. With the longest name, 53, the row is filled up to column 79 of 80.
const std::string kPrompt = " Script filename: SCRIPTS\\";

TEST_F(TaskManagerPromptTest, LimitsTonesAndUpperCase) {
    Start({});
    CapturePages();
    std::string backspaces;
    for (int i = 0; i < 53; ++i) backspaces += "key Backspace\n";
    // One short of the limit, so that the single keys after it meet the limit exactly: s is the
    // 53rd character and X the 54th.
    const std::string typed = "abcdefghij0123456789abcdefghij0123456789abcdefghij.z";  // 52
    ASSERT_EQ(typed.size(), 52u);
    EXPECT_EQ(Run("key F10\n+4 key r\ndump d\n"
                  "type " +
                  typed +
                  "\n"
                  "key s\nkey X\ndump d\n"  // the 53rd is taken, the 54th sounds the tone
                  "key F1\ndump d\n"        // an extended key sounds it too
                  "key Backspace\ndump d\n" +
                  backspaces +  // 52 remove, the 53rd sounds the tone
                  "dump d\n"
                  "key Space\nkey Space\nkey Enter\ndump d\n"  // blanks only: back, no message
                  "key R\nkey Esc\ndump d\n"
                  "key Esc\n"),
              3);
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(pages[0].rows[24], Pad(kPrompt));
    EXPECT_TRUE(pages[0].cursorVisible);
    // The 52 typed characters and the s, in upper case; the refused X leaves no trace.
    const std::string shown = "ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ.ZS";
    EXPECT_EQ(pages[1].rows[24], Pad(kPrompt + shown));
    EXPECT_EQ(pages[2].rows[24], pages[1].rows[24]);
    EXPECT_EQ(pages[3].rows[24], Pad(kPrompt + shown.substr(0, 52)));
    EXPECT_EQ(pages[4].rows[24], Pad(kPrompt));
    EXPECT_EQ(pages[4].attrs[24], std::vector<int>(80, 0 + 16 * 7));
    // One each for the 54th character, F1 and the Backspace on an empty name.
    EXPECT_EQ(ErrorTones(), 3);
    EXPECT_EQ(pages[5].rows[24].substr(0, 10), " ESCAPE: B") << "back on the main page";
    EXPECT_FALSE(pages[5].cursorVisible);
    // Esc in the prompt goes back only to the main page; it takes the second Esc to leave the task
    // manager.
    EXPECT_EQ(pages[6].rows, pages[5].rows);
    EXPECT_FALSE(pages[6].cursorVisible);
}

TEST_F(TaskManagerPromptTest, ScriptThatDoesNotExistShowsTheMessageForTwoSeconds) {
    Start({});
    CapturePages();
    // The dumps come 20 and 40 ticks after Enter, on either side of the end of the wait.
    EXPECT_EQ(Run("key F10\n+4 key R\ntype nope.zsf\nkey Enter\n"
                  "+20 dump d\n"  // still within the 36-tick wait
                  "+20 dump d\n"  // back on the main page
                  "key Esc\n"),
              3);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rows[24], Pad(" Script does not exist - try again"));
    EXPECT_EQ(pages[0].rows[23], Pad("")) << "nothing scrolled";
    EXPECT_EQ(pages[1].rows[24].substr(0, 10), " ESCAPE: B");
    EXPECT_EQ(ErrorTones(), 1);
    EXPECT_EQ(SlotsOf("nope.zsf"), std::vector<int>{});
}

// The name is taken whole: a code 0 typed into it does not cut it short.
TEST_F(TaskManagerPromptTest, ANameWithCodeZeroDoesNotExist) {
    // The file is named just "a", so a name cut at the code 0 would find it and load it.
    Script("a", WindowScript("GUI.SETWINDOW A, 10, 10, 200, 140"));
    Start({});
    CapturePages();
    Run("key F10\n+4 key R\ntype a\nkey code 0\ntype zzz\nkey Enter\n+20 dump d\n+20 key Esc\n");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rows[24], Pad(" Script does not exist - try again"));
    for (int slot = 1; slot <= kScriptSlots; ++slot) EXPECT_FALSE(SlotInUse(slot)) << slot;
}

// On an empty desktop the loaded script's window becomes the active one.
TEST_F(TaskManagerPromptTest, ExistingScriptLoadsAndTakesTheFocusOfAnEmptyDesktop) {
    StartWindows(1);
    // Key 1 first ends the only script, which empties the desktop and frees slot 1. The name is
    // then typed with blanks around it, which must not reach the slot's file name.
    Run("key F10\n+4 key 1\nkey Esc\n+10 key F10\n+4 key R\ntype  w1.zsf \nkey Enter\n+10 wait "
        "1\n");
    EXPECT_EQ(SlotsOf("w1.zsf"), std::vector<int>{1});
    EXPECT_EQ(TrimRight(Slot(1).FileName), "SCRIPTS\\W1.ZSF") << "as typed: upper case";
    EXPECT_EQ(Slot(1).ZOrder, 1);
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Shell().controlText[1], "Go") << "its controls are in the tables";
    // No Esc follows the last Enter: a successful load leaves the task manager by itself.
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
    EXPECT_EQ(Sys().mouseDriver.hideCount, 0) << "the cursor is shown again";
    // Read in a statement of its own, because the order in which EXPECT_EQ evaluates its arguments
    // is unspecified and the screen must be taken before Repainted() runs.
    const std::vector<uint8_t> shown = Screen();
    EXPECT_EQ(shown, Repainted()) << "the desktop and the new active window are drawn";
    EXPECT_TRUE(Sys().tones.empty());
}

// With a window active, the new one is loaded as LOAD from that window does.
TEST_F(TaskManagerPromptTest, ExistingScriptLoadsBesideTheActiveWindow) {
    StartWindows(2);
    EXPECT_EQ(Run("key F10\n+4 key R\ntype w1.zsf\nkey Enter\n"), 3);
    EXPECT_EQ(SlotsOf("w1.zsf"), (std::vector<int>{1, 3}));
    // The new window gets the front place in the Z-order, yet slot 2 stays the active one, unlike
    // on an empty desktop.
    EXPECT_EQ(Slot(3).ZOrder, 1);
    EXPECT_EQ(Slot(2).ZOrder, 2);
    EXPECT_EQ(Shell().activeSlot, 2);
    const std::vector<uint8_t> shown = Screen();
    EXPECT_EQ(shown, Repainted());
}

TEST_F(TaskManagerPromptTest, NineScriptsRunningShowsTheMessageAndStays) {
    StartWindows(8);
    // A second copy of w1 takes slot 9, the last free one.
    LoadScript("w1.zsf");
    ASSERT_EQ(SlotsOf("w1.zsf"), (std::vector<int>{1, 9}));
    CapturePages();
    EXPECT_EQ(Run("key F10\n+4 key R\ntype w2.zsf\nkey Enter\n+20 dump d\n+20 dump d\nkey Esc\n"),
              3);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rows[24],
              Pad(" 9 scripts are running. Close another script and try again."));
    EXPECT_EQ(pages[0].mode, ScreenMode::Text);
    EXPECT_EQ(pages[1].rows[24].substr(0, 10), " ESCAPE: B");
    EXPECT_EQ(ErrorTones(), 1);
    // Only the copy from the start is there; the refused load took no slot and displaced no
    // script.
    EXPECT_EQ(SlotsOf("w2.zsf"), std::vector<int>{2});
}

}  // namespace
}  // namespace zrn::test
