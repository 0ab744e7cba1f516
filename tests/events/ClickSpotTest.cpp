// SPDX-License-Identifier: MIT
// Clicking a control or a window by number: where the shell puts the spot
// when the event runs, what the recorder may write as one, and the end a
// free spot makes.
#include <gtest/gtest.h>

#include "events/ClickSpots.h"
#include "tests/events/DesktopFixture.h"

namespace zrn::test {
namespace {

using Spot = std::optional<std::pair<Platform::ClickSpot, int>>;
constexpr auto kControl = Platform::ClickSpot::Control;
constexpr auto kWindow = Platform::ClickSpot::Window;

class ClickSpotTest : public DesktopTest {
protected:
    // Window 1 at 50, 50 with button 1 (client 200..260, 100..130) and a
    // label over its middle; window 2, active, at 300, 250.
    void SetUp() override {
        DesktopTest::SetUp();
        Script("a.zsf", WindowScript("GUI.SETWINDOW A, 50, 50, 300, 200\n"
                                     "GUI.SETCONTROL 1, BUTTON, Go, 200, 100, 60, 30\n"
                                     "GUI.SETCONTROL 2, LABEL, x, 220, 105, 20, 20",
                                     "sub control1_click\nLOAD m1.zsf\nend sub\n"));
        Script("b.zsf", WindowScript("GUI.SETWINDOW B, 300, 250, 200, 150"));
        Start({"a.zsf", "b.zsf"});
        platform->clickPoint = ClickPoint;
    }
};

TEST_F(ClickSpotTest, SpotsAreFoundWhereTheWindowsStandWhenTheEventRuns) {
    // Window 1's title band is centred on 200, 62; the drag moves it to 0, 0.
    Run("click window 1\ndrag 200 62 150 12\nclick control 1\n");
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Slot(1).Left, 0);
    EXPECT_EQ(Slot(1).Top, 0);
    EXPECT_EQ(Runs("m1.zsf"), 1) << "the button at its new place was pressed";
    EXPECT_EQ(ClickPoint(kControl, 1), (std::pair{7 + 230, 25 + 115}));
    EXPECT_EQ(ClickPoint(kControl, 3), std::nullopt);
    EXPECT_EQ(ClickPoint(kWindow, 2), (std::pair{400, 262}));
    EXPECT_EQ(ClickPoint(kWindow, 4), std::nullopt);
}

TEST_F(ClickSpotTest, AFreeControlOrSlotEndsTheRunWithStatusTwo) {
    for (const char* line : {"click control 5", "click window 7"}) {
        SCOPED_TRACE(line);
        Events(line);
        EXPECT_EQ(RunUntilEnd([] { MainLoop(); }), 2);
    }
}

// The recorder writes a press as a click on a spot only where that click
// does the same: the same window, the same controls handled.
TEST_F(ClickSpotTest, APressIsASpotOnlyWhereItsCentreDoesTheSame) {
    EXPECT_EQ(ClickSpotAt(100, 150), (Spot{{kWindow, 1}})) << "activates window 1";
    EXPECT_EQ(ClickSpotAt(310, 260), (Spot{{kWindow, 2}})) << "window 2's title band";
    EXPECT_EQ(ClickSpotAt(400, 350), std::nullopt) << "window 2's client area, no control";
    EXPECT_EQ(ClickSpotAt(600, 20), std::nullopt) << "the desktop";
    EXPECT_EQ(ClickSpotAt(302, 300), std::nullopt) << "window 2's frame";
    Run("click window 1\n");
    // Client origin 57, 75.
    EXPECT_EQ(ClickSpotAt(57 + 225, 75 + 110), (Spot{{kControl, 1}})) << "button and label";
    EXPECT_EQ(ClickSpotAt(57 + 205, 75 + 125), std::nullopt)
        << "the button alone, while its centre is under the label too";
    EXPECT_EQ(ClickSpotAt(57 + 10, 75 + 10), std::nullopt) << "no control: window_click only";
}

}  // namespace
}  // namespace zrn::test
