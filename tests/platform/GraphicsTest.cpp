// Drawing primitives: masks, clipping, put-image refusal, flood fill.
#include <gtest/gtest.h>

#include "platform/Graphics.h"

namespace zrn {
namespace {

TEST(Graphics, LineMaskStartsAtBitFifteenAndRepeats) {
    GraphicsScreen g;
    g.Line(0, 0, 19, 0, 15, 0xF0F0);
    std::string row;
    for (int x = 0; x < 20; ++x) row += g.Pixel(x, 0) ? '#' : '.';
    EXPECT_EQ(row, "####....####....####");
}

TEST(Graphics, ClipDropsPixelsAndRefusesOffScreen) {
    GraphicsScreen g;
    ASSERT_TRUE(g.SetClip(10, 10, 20, 20));
    g.FillBox(0, 0, 639, 479, 4);
    EXPECT_EQ(g.Pixel(9, 10), 0);
    EXPECT_EQ(g.Pixel(10, 10), 4);
    EXPECT_EQ(g.Pixel(20, 20), 4);
    EXPECT_EQ(g.Pixel(21, 20), 0);
    EXPECT_FALSE(g.SetClip(700, 0, 800, 10));
    EXPECT_EQ(g.Clip().left, 10);
}

TEST(Graphics, PutImageRefusedUnlessWhollyInsideClip) {
    GraphicsScreen g;
    // 2x1 image: pixel 0 colour 1 (plane 0), pixel 1 colour 8 (plane 3).
    const uint8_t image[] = {2, 0, 1, 0, 0x80, 0x00, 0x00, 0x40};
    ASSERT_TRUE(g.SetClip(0, 0, 10, 10));
    EXPECT_FALSE(g.PutImage(10, 0, image, sizeof image));
    EXPECT_TRUE(g.PutImage(9, 0, image, sizeof image));
    EXPECT_EQ(g.Pixel(9, 0), 1);
    EXPECT_EQ(g.Pixel(10, 0), 8);
    EXPECT_FALSE(g.PutImage(0, 0, image, sizeof image - 1));  // data too short
}

TEST(Graphics, FloodFillStopsAtBorder) {
    GraphicsScreen g;
    g.Outline(5, 5, 15, 15, 2);
    g.FloodFill(10, 10, 3, 2);
    EXPECT_EQ(g.Pixel(10, 10), 3);
    EXPECT_EQ(g.Pixel(6, 6), 3);
    EXPECT_EQ(g.Pixel(5, 5), 2);
    EXPECT_EQ(g.Pixel(4, 4), 0);
}

}  // namespace
}  // namespace zrn
