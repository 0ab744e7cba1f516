// SPDX-License-Identifier: MIT
// Hit testing at the edges and raising windows in the stacking order.
#include <gtest/gtest.h>

#include <array>

#include "state/State.h"
#include "tests/support/Headless.h"
#include "ui/ZOrder.h"

namespace zrn::test {
namespace {

// Pins down PointInRect at its borders and BringToFront on the stacking order, where 1 is the top
// and 0 means no place in it. The stacking tests write the ZOrder of slots 1 to 9 through
// SetOrders, make the call and compare all nine from Orders, so a slot moved by mistake shows up
// too.
TEST(PointInRect, EdgesBelongToTheRectangle) {
    struct Case {
        int x, y;
        bool inside;
    };
    // The rectangle (10, 20) to (30, 40).
    const Case cases[] = {
        {10, 20, true},  {30, 40, true},  {30, 20, true},    {10, 40, true},
        {20, 30, true},  {9, 30, false},  {31, 30, false},   {20, 19, false},
        {20, 41, false}, {31, 41, false}, {-10, -20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
}

TEST(PointInRect, InvertedRectanglesHoldNoPoint) {
    for (int x = 0; x <= 40; ++x)
        for (int y = 0; y <= 40; ++y) {
            // First the x pair is reversed, then the y pair; swapping the corners into order would
            // wrongly accept (20, 20).
            ASSERT_FALSE(PointInRect(x, y, 30, 10, 10, 30));
            ASSERT_FALSE(PointInRect(x, y, 10, 30, 30, 10));
        }
    EXPECT_TRUE(PointInRect(5, 5, 5, 5, 5, 5));  // a single pixel
}

class BringToFrontTest : public HeadlessTest {
protected:
    void SetOrders(const std::array<int, 9>& orders) {
        for (int i = 0; i < 9; ++i)
            Shell().slots[static_cast<size_t>(i + 1)].ZOrder = static_cast<int16_t>(orders[i]);
    }
    std::array<int, 9> Orders() const {
        std::array<int, 9> orders{};
        for (int i = 0; i < 9; ++i)
            orders[static_cast<size_t>(i)] = Shell().slots[static_cast<size_t>(i + 1)].ZOrder;
        return orders;
    }
};

TEST_F(BringToFrontTest, ThoseInFrontMoveBackByOneAndThoseBehindStay) {
    struct Case {
        std::array<int, 9> before;
        int slot;
        std::array<int, 9> after;
    };
    // In the fourth case slot 4 comes from 9 to 1, so 4 and 2 become 5 and 3 while the zeros stay.
    // In the last, slot 8 leaves 4: orders 1 to 3 grow by one and 5 keeps its place.
    const Case cases[] = {
        {{1, 2, 3, 0, 0, 0, 0, 0, 0}, 3, {2, 3, 1, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0}, 2, {2, 1, 3, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0}, 1, {1, 2, 3, 0, 0, 0, 0, 0, 0}},  // already on top
        {{0, 4, 0, 9, 0, 2, 0, 0, 0}, 4, {0, 5, 0, 1, 0, 3, 0, 0, 0}},  // gaps are kept
        {{3, 0, 1, 0, 2, 0, 5, 4, 0}, 8, {4, 0, 2, 0, 3, 0, 5, 1, 0}},
    };
    for (const Case& c : cases) {
        SetOrders(c.before);
        BringToFront(c.slot);
        EXPECT_EQ(Orders(), c.after) << "slot " << c.slot;
    }
}

TEST_F(BringToFrontTest, SlotsOutsideOneToNineAreRefused) {
    SetOrders({1, 2, 3, 0, 0, 0, 0, 0, 0});
    // With order 4 an accepted call would show, as this slot would become 1 and the other three
    // move back.
    Shell().slots[kInternalSlot].ZOrder = 4;
    BringToFront(kInternalSlot);
    BringToFront(0);
    EXPECT_EQ(Orders(), (std::array<int, 9>{1, 2, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Shell().slots[kInternalSlot].ZOrder, 4);
}

}  // namespace
}  // namespace zrn::test
