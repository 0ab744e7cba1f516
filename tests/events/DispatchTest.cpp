// SPDX-License-Identifier: MIT
// Mouse presses end to end: real script windows, the main loop, the harness.
#include <gtest/gtest.h>

#include "tests/events/DesktopFixture.h"
#include "ui/CloseSlot.h"

namespace zrn::test {
namespace {

// Window A: (100,100)-(300,250), client from (107,125); its button 1 covers
// (117,135)-(177,155). Its subs load markers so that the test sees them run.
const std::string kSubs =
    "sub control1_click\nLOAD count.zsf\nend sub\n"
    "sub window_click\nGUI.SETWINDOW Seen, %L, %T, 200, 150\nend sub\n";

std::string Window(const std::string& title, int left, int top, const std::string& controls = "") {
    std::string subs = kSubs;
    subs.replace(subs.find("%L"), 2, std::to_string(left));
    subs.replace(subs.find("%T"), 2, std::to_string(top));
    return WindowScript("GUI.SETWINDOW " + title + ", " + std::to_string(left) + ", " +
                            std::to_string(top) + ", 200, 150\n" + controls,
                        subs);
}

const std::string kButton = "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 60, 20";

class DispatchTest : public DesktopTest {};

TEST_F(DispatchTest, LongPressOnButtonRunsItsClickSubOnce) {
    Script("a.zsf", Window("Alpha", 100, 100, kButton));
    Start({"a.zsf"});
    Run("move 140 145\ndown\n+18.2 up\n");
    EXPECT_EQ(Runs(), 1);
}

TEST_F(DispatchTest, LongPressOffTheControlsRunsTheWindowSubOnce) {
    // Nothing under the press waits for the release, so the main loop must.
    Script("a.zsf", WindowScript("GUI.SETWINDOW Alpha, 100, 100, 200, 150\n" + kButton,
                                 "sub window_click\nLOAD mw.zsf\nend sub\n"));
    Start({"a.zsf"});
    Run("move 250 230\ndown\n+18.2 up\n");
    EXPECT_EQ(Runs("mw.zsf"), 1);
}

TEST_F(DispatchTest, ButtonReleasedOutsideIsRaisedAgainAndRunsNoClickSub) {
    Script("a.zsf", Window("Alpha", 100, 100, kButton));
    Start({"a.zsf"});
    const std::vector<uint8_t> raised = Area(117, 135, 177, 155);
    std::vector<std::vector<uint8_t>> looks;
    OnDump([&] { looks.push_back(Area(117, 135, 177, 155)); });
    Run("move 140 145\ndown\n+2 dump held\n+2 move 250 220\n+2 up\n");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_NE(looks[0], raised) << "not drawn pressed while held";
    EXPECT_EQ(Area(117, 135, 177, 155), raised);
    EXPECT_EQ(Runs(), 0);
    // The press was in the client area, so the window's own sub still runs.
    EXPECT_EQ(Title(1), "Seen");
}

TEST_F(DispatchTest, EveryMouseButtonClicksTheSame) {
    Script("a.zsf", Window("Alpha", 100, 100, kButton));
    Start({"a.zsf"});
    Run("click 140 145 left\n+4 click 140 145 right\n+4 click 140 145 both\n");
    EXPECT_EQ(Runs(), 3);
}

TEST_F(DispatchTest, PressOnInactiveWindowOnlyActivatesIt) {
    // B (slot 2, active, in front) overlaps A's lower right; A's button is clear of it.
    Script("a.zsf", Window("Alpha", 100, 100, "GUI.SETCONTROL 1, BUTTON, GoA, 10, 10, 60, 20"));
    Script("b.zsf", Window("Beta", 200, 150, "GUI.SETCONTROL 1, BUTTON, GoB, 10, 10, 60, 20"));
    Start({"a.zsf", "b.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    Run("click 140 145\n");
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Slot(1).ZOrder, 1);
    EXPECT_EQ(Slot(2).ZOrder, 2);
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(Title(1), "Alpha") << "window_click ran for an activating press";
    EXPECT_EQ(Text(1), "GoA");
    EXPECT_TRUE(home->Exists("cache/dat2_01.tmp"));
    EXPECT_FALSE(home->Exists("cache/dat1_01.tmp"));
    // The old window drawn first, the new one over it, as a full repaint would.
    EXPECT_EQ(PixelsUnlikeRepaint(), 0);
}

TEST_F(DispatchTest, PressOnInactiveTitleBandActivatesWithoutDrag) {
    Script("a.zsf", Window("Alpha", 100, 100));
    Script("b.zsf", Window("Beta", 350, 100));
    Start({"a.zsf", "b.zsf"});
    Run("drag 200 110 250 300\n");
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Slot(1).Left, 100);
    EXPECT_EQ(Slot(1).Top, 100);
}

// Windows A (slot 1) and B (slot 2, active) overlap at (250,200).
struct StackCase {
    int16_t zOrderA, zOrderB;
    int target;
};

class OverlapTest : public DesktopTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(OverlapTest, PressOnOverlapGoesToTheWindowInFront) {
    Script("a.zsf", Window("Alpha", 100, 100));
    Script("b.zsf", Window("Beta", 200, 150));
    Start({"a.zsf", "b.zsf"});
    Slot(1).ZOrder = GetParam().zOrderA;
    Slot(2).ZOrder = GetParam().zOrderB;
    Run("click 250 200\n");
    EXPECT_EQ(Shell().activeSlot, GetParam().target);
    // Only a press on the already active window reaches its client area.
    EXPECT_EQ(Title(GetParam().target), GetParam().target == 2 ? "Seen" : "Alpha");
}

INSTANTIATE_TEST_SUITE_P(ZOrders, OverlapTest,
                         ::testing::Values(StackCase{1, 2, 1}, StackCase{2, 1, 2},
                                           // equal values never cover: the lower slot wins
                                           StackCase{2, 2, 1}, StackCase{1, 1, 1}));

TEST_F(DispatchTest, FreeSlotsNeverCover) {
    // Slot 1 is freed (its geometry all 0, so its region is the pixel (0,0));
    // the corner window in slot 2 must still get a press on (0,0).
    Script("x.zsf", Window("X", 300, 300));
    Script("corner.zsf", WindowScript("GUI.SETWINDOW Corner, 0, 0, 80, 60"));
    Script("b.zsf", Window("Beta", 350, 100));
    Start({"x.zsf", "corner.zsf", "b.zsf"});
    CloseSlot(1, 0);
    ASSERT_EQ(Shell().activeSlot, 3);
    Run("click 0 0\n");
    EXPECT_EQ(Shell().activeSlot, 2);
}

TEST_F(DispatchTest, ModalWindowBlocksTheRestAndCannotBeDragged) {
    Script("w.zsf", Window("Plain", 100, 100, kButton));
    Script("m.zsf", Window("Modal", 350, 100, kButton + "\nGUI.SETMODAL TRUE"));
    Start({"w.zsf", "m.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    const std::vector<uint8_t> before = Screen();
    std::vector<std::vector<uint8_t>> screens;
    OnDump([&] { screens.push_back(Screen()); });
    Run("click 140 145\n"            // the other window's button
        "+4 click 50 400\n"          // the desktop
        "+4 drag 450 110 300 300\n"  // the modal window's title band
        "+4 dump blocked\n"
        "+4 click 390 145\n");  // the modal window's own button
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], before);
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(2).Left, 350);
    EXPECT_EQ(Slot(2).Top, 100);
    EXPECT_EQ(Title(1), "Plain");
    EXPECT_EQ(Runs(), 1) << "the modal window's own button must work";
}

TEST_F(DispatchTest, CheckBoxSubSeesTheOldStateThenTheTickChanges) {
    // Check box 1 at (117,135)-(129,147); its sub sleeps so that a probe sees it running.
    Script("c.zsf", WindowScript("GUI.SETWINDOW Check, 100, 100, 200, 150\n"
                                 "GUI.SETCONTROL 1, CHECKBOX, , 10, 10, 0, 0",
                                 "sub control1_check\nSLEEP 18\nLOAD count.zsf\nend sub\n"));
    Start({"c.zsf"});
    const std::vector<uint8_t> unticked = Area(117, 135, 129, 147);
    std::vector<int16_t> states;
    std::vector<std::vector<uint8_t>> looks;
    OnDump([&] {
        states.push_back(Control(1).State);
        looks.push_back(Area(117, 135, 129, 147));
    });
    Run("click 123 141\n+6 dump during\n+30 dump after\n+2 click 123 141\n+40 wait 1\n");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], 0);
    EXPECT_EQ(looks[0], unticked);
    EXPECT_EQ(states[1], -1);
    EXPECT_NE(looks[1], unticked);
    EXPECT_EQ(Control(1).State, 0) << "a second click unticks";
    EXPECT_EQ(Area(117, 135, 129, 147), unticked);
    EXPECT_EQ(Runs(), 2);
}

TEST_F(DispatchTest, OverlappingControlsAreAllHandledInNumberOrderThenTheWindow) {
    // At (150,150): label 1, button 2, a radio button and a frame.
    Script("a.zsf", WindowScript("GUI.SETWINDOW Alpha, 100, 100, 200, 150\n"
                                 "GUI.SETCONTROL 1, LABEL, one, 10, 10, 60, 20\n"
                                 "GUI.SETCONTROL 2, BUTTON, two, 30, 15, 60, 20\n"
                                 "GUI.SETCONTROL 3, RADIOBUTTON, r, 10, 10, 60, 20\n"
                                 "GUI.SETCONTROL 4, FRAME, f, 10, 10, 60, 20",
                                 "sub control1_click\nLOAD m1.zsf\nend sub\n"
                                 "sub control2_click\nLOAD m2.zsf\nend sub\n"
                                 "sub control3_click\nLOAD m3.zsf\nend sub\n"
                                 "sub control4_click\nLOAD m3.zsf\nend sub\n"
                                 "sub window_click\nLOAD mw.zsf\nend sub\n"));
    Start({"a.zsf"});
    Run("click 150 150\n");
    // Each marker takes the lowest free slot, so slot numbers give the order.
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{2});
    EXPECT_EQ(SlotsOf("m2.zsf"), std::vector<int>{3});
    EXPECT_EQ(SlotsOf("mw.zsf"), std::vector<int>{4});
    EXPECT_EQ(Runs("m3.zsf"), 0);
}

TEST_F(DispatchTest, EachControlIsTestedWhereTheEarlierSubsLeftIt) {
    // Label 1's sub moves label 2 under the press and label 3 away from it.
    Script("a.zsf", WindowScript("GUI.SETWINDOW Alpha, 100, 100, 200, 150\n"
                                 "GUI.SETCONTROL 1, LABEL, one, 10, 10, 60, 20\n"
                                 "GUI.SETCONTROL 2, LABEL, two, 100, 90, 20, 20\n"
                                 "GUI.SETCONTROL 3, LABEL, three, 10, 10, 60, 20",
                                 "sub control1_click\n"
                                 "GUI.SETCONTROL 2, LABEL, two, 10, 10, 60, 20\n"
                                 "GUI.SETCONTROL 3, LABEL, three, 100, 90, 20, 20\n"
                                 "end sub\n"
                                 "sub control2_click\nLOAD m2.zsf\nend sub\n"
                                 "sub control3_click\nLOAD m3.zsf\nend sub\n"));
    Start({"a.zsf"});
    Run("click 140 145\n");
    EXPECT_EQ(Runs("m2.zsf"), 1);
    EXPECT_EQ(Runs("m3.zsf"), 0);
}

TEST_F(DispatchTest, PressesOutsideTheInnerRegionsDoNothing) {
    Script("a.zsf", Window("Alpha", 100, 100, kButton));
    Start({"a.zsf"});
    const std::vector<uint8_t> before = Screen();
    std::vector<std::string> titles;
    std::vector<std::vector<uint8_t>> screens;
    OnDump([&] {
        titles.push_back(Title(1));
        screens.push_back(Screen());
    });
    Run("click 101 101\n"     // the bevel
        "+4 click 106 200\n"  // the border of the client area
        "+4 click 299 200\n"  // the right margin
        "+4 click 50 400\n"   // the desktop
        "+4 dump nothing\n"
        "+4 click 250 230\n");  // the client area off every control
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Alpha");
    EXPECT_EQ(screens[0], before);
    EXPECT_EQ(Title(1), "Seen");
    EXPECT_EQ(Runs(), 0);
}

// Dragging A (slot 2, active) by its title band; B (slot 1) stands behind.
struct DragCase {
    int fromX, fromY, toX, toY;
    int16_t left, top;
};

class DragTest : public DesktopTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TitleBandDragMovesByThePointerAndRepaints) {
    Script("b.zsf", Window("Beta", 350, 250));
    Script("a.zsf", Window("Alpha", 100, 100, kButton));
    Start({"b.zsf", "a.zsf"});
    ASSERT_EQ(Shell().activeSlot, 2);
    const DragCase& c = GetParam();
    Run("drag " + std::to_string(c.fromX) + " " + std::to_string(c.fromY) + " " +
        std::to_string(c.toX) + " " + std::to_string(c.toY) + "\n");
    EXPECT_EQ(Slot(2).Left, c.left);
    EXPECT_EQ(Slot(2).Top, c.top);
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(2).ZOrder, 1);
    EXPECT_EQ(Slot(1).Left, 350);
    EXPECT_EQ(Title(2), "Alpha") << "a drag is not a click in the window";
    EXPECT_EQ(Text(1), "Go");
    EXPECT_EQ(PixelsUnlikeRepaint(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, DragTest,
    ::testing::Values(DragCase{150, 110, 0, 110, -50, 100},    // off the left edge
                      DragCase{150, 110, 400, 300, 350, 290},  // over B
                      DragCase{298, 122, 298, 122, 100, 100},  // band corner, no move
                      DragCase{102, 102, 10, 5, 8, 3},
                      // the pointer stops at the screen's edges, and so does the grab
                      DragCase{150, 105, -300, -400, -50, -5},
                      DragCase{150, 105, 900, 700, 589, 474}));

}  // namespace
}  // namespace zrn::test
