// SPDX-License-Identifier: MIT
// Window dragging driven by queued pointer events: offsets, outlines, repaint.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/UiTest.h"
#include "ui/Desktop.h"
#include "ui/Drag.h"

namespace zrn::test {
namespace {

class DragTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Window(1, 100, 100, 200, 150, "Dragged", 1);
        Window(2, 300, 250, 150, 100, "Other", 2);
        // A free slot with geometry left over: it must show no outline.
        Window(3, 420, 20, 100, 100, "Free", 0).FileName = FixedWidth("", kFileNameWidth);
        Shell().activeSlot = 1;
        Control(1, kButton, 10, 10, 80, 24, "Inside");
        RedrawDesktop();
    }
    // Presses at (x, y) as the dispatch has seen it, then drags with the events.
    void Drag(int x, int y, int buttons, const std::string& events) {
        Sys().pointer = PointerState{x, y, buttons};
        Events(events);
        DragWindow(1);
    }
    std::vector<uint8_t> Screen() const {
        return {Sys().graphics.Pixels(),
                Sys().graphics.Pixels() + kScreenWidthPx * kScreenHeightPx};
    }
    std::vector<uint8_t> FullRepaint() const {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        RedrawDesktop();
        return Screen();
    }
    IndexedImage Shot(const std::string& name) const {
        return ReadIndexedPng(home->path() + "/" + name);
    }
    static std::string ShotRow(const IndexedImage& image, int x1, int x2, int y) {
        static const char kDigits[] = "0123456789abcdef";
        std::string row;
        for (int x = x1; x <= x2; ++x)
            row += image.At(x, y) == kDesktop ? '.' : kDigits[image.At(x, y)];
        return row;
    }
};

TEST_F(DragTest, GrabOffsetStaysFixedAndNoLimitIsApplied) {
    Drag(150, 110, 1, "+1 move 0 200\n+1 up");  // grabbed 50 right of the left edge
    EXPECT_EQ(Shell().slots[1].Left, -50);
    EXPECT_EQ(Shell().slots[1].Top, 190);
    EXPECT_EQ(Shell().slots[2].Left, 300);
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Shell().slots[1].ZOrder, 1);
    EXPECT_EQ(Shell().slots[2].ZOrder, 2);
    EXPECT_TRUE(Sys().CursorShown());
}

TEST_F(DragTest, TheDesktopIsRepaintedWholeAtTheEnd) {
    Drag(150, 110, 1, "+1 move 400 300\n+1 move 420 310\n+1 up");
    EXPECT_EQ(Shell().slots[1].Left, 370);
    EXPECT_EQ(Shell().slots[1].Top, 300);
    const std::vector<uint8_t> afterDrag = Screen();
    EXPECT_EQ(afterDrag, FullRepaint());
    EXPECT_EQ(Pixel(370 + 7 + 15, 300 + 25 + 15), 7);  // the active window's button came along
}

TEST_F(DragTest, WhileHeldOnlyDashedOutlinesShow) {
    Drag(150, 110, 1, "+1 move 70 60\n+1 shot held.png\n+1 up");
    const IndexedImage held = Shot("held.png");
    ASSERT_EQ(held.width, 640);
    // The dragged window at (20, 50) in light grey, the other in dark grey, from their corners.
    EXPECT_EQ(ShotRow(held, 20, 39, 50), "7777....7777....7777");
    EXPECT_EQ(ShotRow(held, 300, 319, 250), "8888....8888....8888");
    EXPECT_EQ(ShotRow(held, 220, 220, 50), "7");
    // Contents, the old outline, the free slot and the version line are gone.
    for (int y = 51; y < 200; ++y) ASSERT_EQ(ShotRow(held, 21, 219, y), std::string(199, '.')) << y;
    EXPECT_EQ(ShotRow(held, 100, 299, 250), std::string(200, '.'));  // the old bottom edge
    for (int y = 20; y <= 120; ++y) ASSERT_EQ(ShotRow(held, 420, 520, y), std::string(101, '.'));
    EXPECT_EQ(ShotRow(held, 461, 636, 470), std::string(176, '.'));
}

TEST_F(DragTest, APressWithoutMovementStillShowsOutlinesThenRepaints) {
    const std::vector<uint8_t> before = Screen();
    Drag(150, 110, 1, "+1 shot held.png\n+1 up");
    EXPECT_EQ(Shell().slots[1].Left, 100);
    EXPECT_EQ(Shell().slots[1].Top, 100);
    EXPECT_EQ(ShotRow(Shot("held.png"), 100, 107, 100), "7777....");
    EXPECT_EQ(Screen(), before);
}

TEST_F(DragTest, OutlinesAreRedrawnOnlyWhenThePointerMoves) {
    // A mark on the dragged outline survives polls without movement.
    platform->dumpState = [] {
        Sys().graphics.SetPixel(20, 50, 4);
        return std::string("{}");
    };
    Drag(150, 110, 1,
         "+1 move 70 60\n+1 dump mark.json\n+5 shot still.png\n+1 move 80 60\n+1 shot "
         "moved.png\n+1 up");
    EXPECT_EQ(Shot("still.png").At(20, 50), 4);
    EXPECT_EQ(Shot("moved.png").At(20, 50), kDesktop);  // erased with the old outline
    EXPECT_EQ(Shot("moved.png").At(30, 50), 7);
}

TEST_F(DragTest, AnyButtonHeldKeepsTheDragGoing) {
    for (const int buttons : {1, 2, 3}) {
        Window(1, 100, 100, 200, 150, "Dragged", 1);
        Drag(150, 110, buttons, "+1 move 160 130\n+1 move 170 140\n+1 up");
        EXPECT_EQ(Shell().slots[1].Left, 120) << buttons;
        EXPECT_EQ(Shell().slots[1].Top, 130) << buttons;
    }
}

}  // namespace
}  // namespace zrn::test
