// SPDX-License-Identifier: MIT
// GUI.TIMER on the desktop: a timer runs its window's timer_tick only while
// that window is active and the main loop polls, and goes with its script.
#include <gtest/gtest.h>

#include "tests/events/DesktopFixture.h"

namespace zrn::test {
namespace {

class TimerTest : public DesktopTest {
protected:
    static std::string Variable(const std::string& name) {
        const auto found = Shell().variables.find(name);
        return found == Shell().variables.end() ? "<unset>" : found->second;
    }
    // A window whose timer counts its ticks in the variable `name`.
    void Counter(const std::string& script, const std::string& name, int left,
                 const std::string& extraSubs = "") {
        Script(script, WindowScript("GUI.SETWINDOW " + name + ", " + std::to_string(left) +
                                        ", 10, 200, 120\nSET " + name + ", 0\nGUI.TIMER 9",
                                    "sub timer_tick\nCALC " + name + ", %" + name +
                                        "% + 1\nend sub\n" + extraSubs));
    }
};

TEST_F(TimerTest, OnlyTheActiveWindowsTimerRuns) {
    Counter("a.zsf", "a", 10);
    Counter("b.zsf", "b", 300);
    Start({"a.zsf", "b.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    std::vector<std::pair<std::string, std::string>> seen;
    OnDump([&] { seen.push_back({Variable("A"), Variable("B")}); });
    // About five periods with b active, then a click makes a active.
    Run("+46 dump x\nclick 50 80\n+46 dump x\n");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"0", "5"}));
    // Long overdue, a's timer runs at once on activation, then every period.
    EXPECT_EQ(seen[1].first, "6");
    EXPECT_EQ(seen[1].second, "5");
}

TEST_F(TimerTest, NoTickWhileASubRuns) {
    // The button's sub sleeps four periods; the timer waits for the main loop.
    Script("a.zsf", WindowScript("GUI.SETWINDOW a, 10, 10, 200, 120\nSET a, 0\nGUI.TIMER 9\n"
                                 "GUI.SETCONTROL 1, BUTTON, Wait, 10, 10, 80, 28",
                                 "sub timer_tick\nCALC a, %a% + 1\nend sub\n"
                                 "sub control1_click\nSET before, %a%\nSLEEP 40\n"
                                 "SET after, %a%\nend sub\n"));
    Start({"a.zsf"});
    Run("click 57 49\n+60 wait 1\n");
    EXPECT_EQ(Variable("BEFORE"), Variable("AFTER"));
    EXPECT_NE(Variable("A"), "0");
}

TEST_F(TimerTest, ClosingTheSlotClearsItsTimer) {
    Script("a.zsf", WindowScript("GUI.SETWINDOW a, 10, 10, 200, 120\nGUI.TIMER 9\n"
                                 "GUI.SETCONTROL 1, BUTTON, Close, 10, 10, 80, 28",
                                 "sub control1_click\nGUI.UNLOAD ME\nLOAD b.zsf\nend sub\n"));
    // The next script in the same slot has a timer_tick but sets no timer.
    Script("b.zsf", WindowScript("GUI.SETWINDOW b, 10, 10, 200, 120",
                                 "sub timer_tick\nLOAD count.zsf\nend sub\n"));
    Start({"a.zsf"});
    EXPECT_EQ(Shell().timerTicks[1], 9);
    Run("click 57 49\n+40 wait 1\n");
    EXPECT_EQ(SlotsOf("b.zsf"), std::vector<int>{1});
    EXPECT_EQ(Shell().timerTicks[1], 0);
    EXPECT_EQ(Runs(), 0);
}

TEST_F(TimerTest, CountsOutsideTheRangeChangeNothing) {
    Script("a.zsf", WindowScript("GUI.TIMER 1092\nGUI.TIMER 1093\nGUI.TIMER -1\nGUI.TIMER x1"));
    Script("b.zsf", WindowScript("GUI.TIMER 5\nGUI.TIMER 0"));
    Start({"a.zsf", "b.zsf"});
    EXPECT_EQ(Shell().timerTicks[1], 0) << "a word reads as 0, which stops it";
    EXPECT_EQ(Shell().timerTicks[2], 0);
    Script("c.zsf", WindowScript("GUI.TIMER 1092\nGUI.TIMER 1093\nGUI.TIMER -1"));
    Script("shell/autorun.zsf", "sub script_load\nLOAD c.zsf\nend sub\n");
    ResetShell();
    Events("key Enter");
    ASSERT_EQ(StartUp(), -1);
    EXPECT_EQ(Shell().timerTicks[1], 1092);
}

}  // namespace
}  // namespace zrn::test
