// SPDX-License-Identifier: MIT
// Drawing primitives: masks, clipping, put-image refusal, flood fill, colour registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace zrn {
namespace {

// Rows of a small corner of the screen: '.' colour 0, '#' any other.
std::vector<std::string> Picture(const GraphicsScreen& g, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += g.Pixel(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(Graphics, LineMaskStartsAtBitFifteenAndRepeats) {
    GraphicsScreen g;
    g.Line(0, 0, 19, 0, 15, 0xF0F0);
    g.Line(0, 2, 19, 2, 15, 0x8001);
    // Drawn right to left, the mask still starts at the first corner given.
    g.Line(19, 4, 0, 4, 15, 0xC000);
    EXPECT_EQ(Picture(g, 20, 5),
              (Rows{"####....####....####", "....................", "#..............##...",
                    "....................", "..##..............##"}));
}

TEST(Graphics, LinesVerticalDiagonalAndEmptyMask) {
    GraphicsScreen g;
    g.Line(0, 0, 0, 4, 2, 0xA000);  // bit 15 on, 14 off, 13 on, then off
    g.Line(2, 0, 6, 4, 3);
    g.Line(8, 0, 8, 4, 3, 0x0000);
    EXPECT_EQ(Picture(g, 9, 5),
              (Rows{"#.#......", "...#.....", "#...#....", ".....#...", "......#.."}));
    EXPECT_EQ(g.Pixel(6, 4), 3);
}

TEST(Graphics, OutlineRunsOneMaskAroundTheBox) {
    GraphicsScreen g;
    // Top left to right, right side down, bottom right to left, left side up.
    g.Outline(0, 0, 3, 3, 15, 0xAAAA);
    EXPECT_EQ(Picture(g, 4, 4), (Rows{"#.#.", "...#", "#...", ".#.#"}));
    GraphicsScreen solid;
    solid.Outline(3, 3, 0, 0, 15);  // corners in any order
    EXPECT_EQ(Picture(solid, 5, 5), (Rows{"####.", "#..#.", "#..#.", "####.", "....."}));
}

TEST(Graphics, ClipDropsPixelsAndRefusesOffScreen) {
    GraphicsScreen g;
    ASSERT_TRUE(g.SetClip(10, 10, 20, 20));
    g.FillBox(0, 0, 639, 479, 4);
    EXPECT_EQ(g.Pixel(9, 10), 0);
    EXPECT_EQ(g.Pixel(10, 10), 4);
    EXPECT_EQ(g.Pixel(20, 20), 4);
    EXPECT_EQ(g.Pixel(21, 20), 0);
    g.Line(0, 15, 639, 15, 6, 0xFFF0);  // a masked line is clipped too
    EXPECT_EQ(g.Pixel(9, 15), 0);
    EXPECT_EQ(g.Pixel(10, 15), 6);
    EXPECT_EQ(g.Pixel(21, 15), 0);
    g.SetPixel(5, 5, 7);
    EXPECT_EQ(g.Pixel(5, 5), 0);
    EXPECT_FALSE(g.SetClip(700, 0, 800, 10));
    EXPECT_FALSE(g.SetClip(30, 30, 20, 20));
    EXPECT_EQ(g.Clip().left, 10);
    // A clip partly off the screen is cut to it.
    ASSERT_TRUE(g.SetClip(-50, -50, 5, 5));
    EXPECT_EQ(g.Clip().left, 0);
    EXPECT_EQ(g.Clip().top, 0);
    g.ResetClip();
    g.SetPixel(639, 479, 7);
    EXPECT_EQ(g.Pixel(639, 479), 7);
}

TEST(Graphics, DrawingOffTheScreenIsDropped) {
    GraphicsScreen g;
    g.SetPixel(-1, 0, 5);
    g.SetPixel(640, 0, 5);
    g.SetPixel(0, 480, 5);
    g.FillBox(-100, -100, 1000, -1, 5);
    g.Line(-300, 470, 900, 470, 5);
    g.Line(-30000, -30000, 30000, 30000, 5, 0xF0F0);
    EXPECT_EQ(g.Pixel(0, 0), 5);  // the diagonal crosses the screen
    EXPECT_EQ(g.Pixel(1, 0), 0);
    EXPECT_EQ(g.Pixel(0, 470), 5);
    EXPECT_EQ(g.Pixel(639, 470), 5);
    EXPECT_EQ(g.Pixel(-1, 0), 0);  // reading off the screen gives 0
}

TEST(Graphics, FillBoxTakesCornersInAnyOrderAndKeepsFourBits) {
    GraphicsScreen g;
    g.FillBox(3, 2, 1, 0, 0x1C);
    EXPECT_EQ(Picture(g, 5, 4), (Rows{".###.", ".###.", ".###.", "....."}));
    EXPECT_EQ(g.Pixel(1, 0), 0x0C);
}

TEST(Graphics, PutImageRefusedUnlessWhollyInsideClip) {
    GraphicsScreen g;
    // 2x1 image: pixel 0 colour 1 (plane 0), pixel 1 colour 8 (plane 3).
    const uint8_t image[] = {2, 0, 1, 0, 0x80, 0x00, 0x00, 0x40};
    ASSERT_TRUE(g.SetClip(1, 1, 10, 10));
    EXPECT_FALSE(g.PutImage(10, 1, image, sizeof image));  // one column over the right
    EXPECT_FALSE(g.PutImage(0, 1, image, sizeof image));   // one column over the left
    EXPECT_FALSE(g.PutImage(5, 0, image, sizeof image));   // one row over the top
    EXPECT_FALSE(g.PutImage(5, 11, image, sizeof image));  // below
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) ASSERT_EQ(g.Pixel(x, y), 0) << "refused images draw nothing";
    EXPECT_TRUE(g.PutImage(9, 10, image, sizeof image));
    EXPECT_EQ(g.Pixel(9, 10), 1);
    EXPECT_EQ(g.Pixel(10, 10), 8);
    EXPECT_FALSE(g.PutImage(1, 1, image, sizeof image - 1));  // data too short
    const uint8_t empty[] = {0, 0, 1, 0};
    EXPECT_FALSE(g.PutImage(1, 1, empty, sizeof empty));
}

TEST(Graphics, PutImageReplacesPixelsFromAllFourPlanes) {
    GraphicsScreen g;
    g.FillBox(0, 0, 9, 1, 15);
    // 9x2: two bytes a plane row. Row 0: pixel 0 all planes (15), pixel 8 plane 1 (2);
    // row 1: pixel 1 planes 0 and 2 (5); every other pixel 0 and so replaces the 15.
    // clang-format off
    const uint8_t image[] = {9, 0, 2, 0,
                             0x80, 0x00, 0x80, 0x80, 0x80, 0x00, 0x80, 0x00,
                             0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
    // clang-format on
    ASSERT_TRUE(g.PutImage(0, 0, image, sizeof image));
    EXPECT_EQ(g.Pixel(0, 0), 15);
    EXPECT_EQ(g.Pixel(8, 0), 2);
    EXPECT_EQ(g.Pixel(1, 1), 5);
    EXPECT_EQ(g.Pixel(4, 0), 0);
    EXPECT_EQ(g.Pixel(9, 0), 15);  // right of the image, untouched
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

TEST(Graphics, FloodFillIsFourConnectedAndFillsAroundIslands) {
    GraphicsScreen g;
    // A diamond of single diagonal steps: 4-connected filling cannot pass them.
    // clang-format off
    const Rows shape = {
        "..#..",
        ".#.#.",
        "#.#.#",
        ".#.#.",
        "..#..",
    };
    // clang-format on
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (shape[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                g.SetPixel(x + 20, y + 20, 4);
    g.FloodFill(21, 22, 4);  // border defaults to the fill colour
    EXPECT_EQ(g.Pixel(21, 22), 4);
    EXPECT_EQ(g.Pixel(23, 22), 0);  // across the island in the middle
    EXPECT_EQ(g.Pixel(20, 20), 0);  // outside, diagonally next to the shape
    // Starting on the border colour fills nothing.
    g.FloodFill(22, 20, 9, 4);
    EXPECT_EQ(g.Pixel(22, 20), 4);
}

TEST(Graphics, FloodFillStaysInsideTheClip) {
    GraphicsScreen g;
    ASSERT_TRUE(g.SetClip(100, 100, 109, 104));
    g.FloodFill(105, 102, 6);
    g.ResetClip();
    EXPECT_EQ(g.Pixel(100, 100), 6);
    EXPECT_EQ(g.Pixel(109, 104), 6);
    EXPECT_EQ(g.Pixel(99, 102), 0);
    EXPECT_EQ(g.Pixel(105, 105), 0);
}

TEST(Graphics, ColourRegistersKeepSixBitsAndResetToTheStandardPalette) {
    GraphicsScreen g;
    g.SetColourRegister(1, 0, 0, 255);
    EXPECT_EQ(g.Palette()[1].blue, 63);
    EXPECT_EQ(g.Palette()[1].red, 0);
    g.SetColourRegister(17, 1, 2, 3);  // register numbers wrap at 16
    EXPECT_EQ(g.Palette()[1].red, 1);
    g.SetPixel(3, 3, 9);
    g.SetClip(0, 0, 1, 1);
    g.Reset();
    EXPECT_EQ(g.Palette()[1].blue, 42);
    EXPECT_EQ(g.Palette()[9].red, 21);
    EXPECT_EQ(g.Palette()[9].blue, 63);
    EXPECT_EQ(g.Pixel(3, 3), 0);
    EXPECT_EQ(g.Clip().right, 639);
}

}  // namespace
}  // namespace zrn
