// SPDX-License-Identifier: MIT
// The main loop's keys: Tab through the windows by slot number, F10, and the rest ignored.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/events/DesktopFixture.h"
#include "ui/CloseSlot.h"

namespace zrn::test {
namespace {

// Window n of a 3 by 3 grid, with a label naming it.
std::string GridWindow(int n) {
    // Steps of 210 and 150 leave a gap of 10 pixels between windows of 200 by 140, so none covers
    // another: n = 5 falls in the middle column and row, which gives left 220 and top 160.
    const int left = 10 + (n - 1) % 3 * 210;
    const int top = 10 + (n - 1) / 3 * 150;
    return WindowScript("GUI.SETWINDOW W" + std::to_string(n) + ", " + std::to_string(left) + ", " +
                        std::to_string(top) + ", 200, 140\nGUI.SETCONTROL 1, LABEL, w" +
                        std::to_string(n) + ", 10, 10, 60, 20");
}

class MainLoopTest : public DesktopTest {
protected:
    // Writes one script per window and starts them in that order, so window n lands in slot n and
    // the last one is active. The tests below rely on both.
    void StartGrid(int windows) {
        std::vector<std::string> names;
        for (int n = 1; n <= windows; ++n) {
            names.push_back("w" + std::to_string(n) + ".zsf");
            Script(names.back(), GridWindow(n));
        }
        Start(names);
    }
};

TEST_F(MainLoopTest, TabCyclesBySlotNumberAndBringsToFront) {
    StartGrid(7);
    // Slots 2, 5 and 7 stay in use, so Tab has gaps to step over and a wrap from 7 back to 2.
    for (int slot : {1, 3, 4, 6}) CloseSlot(slot, 0);
    Repaint();
    struct Seen {
        int active, zOrder;
        std::string label;
    };
    std::vector<Seen> seen;
    // Samples the state at each dump line, while the loop is still running; the label tells whose
    // controls are loaded.
    OnDump([&] { seen.push_back({Shell().activeSlot, Slot(Shell().activeSlot).ZOrder, Text(1)}); });
    // Activate slot 5 by a click, then Tab three times.
    Run("click 300 250\n+4 dump d\nkey Tab\ndump d\nkey Tab\ndump d\nkey Tab\ndump d\n");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].active, 5);
    // Entry 0 of `seen` is the state after the click, hence i + 1 below. From 5 the next used slot
    // is 7, then 2 after the wrap, then 5; picking the second window in z-order would already
    // return to 5 at the second Tab.
    const int expected[] = {7, 2, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i + 1].active, expected[i]);
        EXPECT_EQ(seen[i + 1].zOrder, 1);
        EXPECT_EQ(seen[i + 1].label, "w" + std::to_string(expected[i]));
    }
    // The old window shown inactive, the new one active with its controls.
    EXPECT_EQ(PixelsUnlikeRepaint(), 0);
}

TEST_F(MainLoopTest, TabWithOneWindowExchangesNothing) {
    StartGrid(1);
    const std::vector<uint8_t> before = Screen();
    Run("key Tab\n");
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Text(1), "w1");
    // Slot 1's controls are parked in this file while its window is inactive; the lone window
    // stays active, so none may remain.
    EXPECT_FALSE(home->Exists("cache/dat1_01.tmp"));
    EXPECT_EQ(Screen(), before);
}

TEST_F(MainLoopTest, TabDoesNothingWhileAModalWindowIsActive) {
    // An ordinary window in slot 1 gives Tab a target; without it the test would pass merely for
    // lack of a second window.
    Script("w.zsf", GridWindow(1));
    Script("m.zsf", WindowScript("GUI.SETWINDOW Modal, 220, 10, 200, 140\nGUI.SETMODAL TRUE"));
    Start({"w.zsf", "m.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    const std::vector<uint8_t> before = Screen();
    Run("key Tab\n");
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(2).ZOrder, 1);
    EXPECT_EQ(Screen(), before);
}

TEST_F(MainLoopTest, TabWithNoWindowDoesNothing) {
    Start({});
    ASSERT_EQ(Shell().activeSlot, kInternalSlot);
    const std::vector<uint8_t> before = Screen();
    Run("key Tab\n");
    EXPECT_EQ(Shell().activeSlot, kInternalSlot);
    EXPECT_EQ(Screen(), before);
}

TEST_F(MainLoopTest, OrdinaryKeysChangeNothing) {
    StartGrid(2);
    const std::vector<uint8_t> before = Screen();
    // A copy taken before the keys, so that the run cannot change what the slot is compared with.
    const ScriptSlot internal = Slot(kInternalSlot);
    Run("type hello A\nkey A\nkey Enter\nkey Esc\nkey F1\nkey Up\nkey Backspace\n");
    EXPECT_EQ(Screen(), before) << "a key left a trace or a dialog on the screen";
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(kInternalSlot).Title, internal.Title);
    EXPECT_EQ(Slot(kInternalSlot).Modal, internal.Modal);
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
}

TEST_F(MainLoopTest, F10OpensTheTaskManagerEvenOverAModalWindow) {
    Script("m.zsf", WindowScript("GUI.SETWINDOW Modal, 220, 10, 200, 140\nGUI.SETMODAL TRUE"));
    Start({"m.zsf"});
    std::vector<ScreenMode> modes;
    // Runs once with the task manager open and once after Esc has left it.
    OnDump([&] { modes.push_back(Sys().Mode()); });
    Run("key F10\n+4 dump d\nkey Esc\n+10 dump d\n");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], ScreenMode::Text);
    EXPECT_EQ(modes[1], ScreenMode::Graphics);
}

}  // namespace
}  // namespace zrn::test
