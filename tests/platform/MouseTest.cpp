// SPDX-License-Identifier: MIT
// The mouse driver: functions 0 to 3, the nesting hide count, and no mouse.
#include <gtest/gtest.h>

#include "platform/Mouse.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

class MouseTest : public HeadlessTest {
protected:
    void Call(int16_t function) {
        int16_t ax = function, bx = 0, cx = 0, dx = 0;
        Sys().MouseDriver(ax, bx, cx, dx);
    }
};

TEST_F(MouseTest, HidesAndShowsNest) {
    EXPECT_EQ(ResetMouse(), -1);
    EXPECT_FALSE(Sys().CursorShown()) << "a reset leaves the cursor hidden";
    ShowCursor();
    EXPECT_TRUE(Sys().CursorShown());
    // Taking shown as 0, three hides reach -3 and two shows come back to -1, still hidden; the
    // third show reaches 0.
    HideCursor();
    HideCursor();
    HideCursor();
    ShowCursor();
    ShowCursor();
    EXPECT_FALSE(Sys().CursorShown()) << "three hides and two shows leave it hidden";
    ShowCursor();
    EXPECT_TRUE(Sys().CursorShown());
    ShowCursor();  // a show while shown does not bank a later hide
    HideCursor();
    EXPECT_FALSE(Sys().CursorShown());
}

TEST_F(MouseTest, ResetReportsAMouseAndHidesTheCursor) {
    // Shown first, so that the hidden cursor at the end is the work of the reset.
    ShowCursor();
    ShowCursor();
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    Sys().MouseDriver(ax, bx, cx, dx);
    EXPECT_NE(ax, 0);
    EXPECT_FALSE(Sys().CursorShown());
}

TEST_F(MouseTest, FunctionThreeReadsPositionAndButtons) {
    backend->endWhenInputRunsOut = false;
    Events("move 639 479\n+0 down right");
    // The empty body relies on MouseButtons itself letting the scripted events arrive. The move is
    // scripted before the press, so the position is already set when the loop ends.
    while (MouseButtons() == 0) {
    }
    EXPECT_EQ(MouseButtons(), -2);
    EXPECT_EQ(MouseX(), 639);
    EXPECT_EQ(MouseY(), 479);
    // The result is the button mask negated: left is 1, right is 2, and both together give -3.
    const struct {
        int buttons;
        int16_t result;
    } cases[] = {{0, 0}, {1, -1}, {2, -2}, {3, -3}};
    for (const auto& c : cases) {
        Sys().pointer.buttons = c.buttons;
        EXPECT_EQ(MouseButtons(), c.result) << "buttons " << c.buttons;
    }
}

TEST_F(MouseTest, WithoutAMouseEveryCallIsWithoutEffect) {
    Sys().mouseDriver.present = false;
    // A position and buttons other than zero, so the zeros expected below can only come from the
    // missing mouse.
    Sys().pointer = PointerState{100, 200, 3};
    for (int16_t function = 0; function <= 3; ++function) {
        // Distinct values in each register show any that is overwritten or swapped.
        int16_t ax = function, bx = 11, cx = 22, dx = 33;
        Sys().MouseDriver(ax, bx, cx, dx);
        EXPECT_EQ(ax, function);
        EXPECT_EQ(bx, 11);
        EXPECT_EQ(cx, 22);
        EXPECT_EQ(dx, 33);
    }
    // Function 0 leaves ax at 0 here, which reads as no mouse, against -1 when there is one.
    EXPECT_EQ(ResetMouse(), 0);
    EXPECT_EQ(MouseButtons(), 0);
    EXPECT_EQ(MouseX(), 0);
    EXPECT_EQ(MouseY(), 0);
    ShowCursor();
    EXPECT_FALSE(Sys().CursorShown());
}

}  // namespace
}  // namespace zrn::test
