// SPDX-License-Identifier: MIT
// Straight lines and outlines drawn as clipped runs give exactly the pixels
// of a plain per-pixel walk with the same running mask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/Graphics.h"

namespace zrn {
namespace {

// The slow, obvious way: walk every pixel, test mask bit and clip for each.
struct Reference {
    // One byte per pixel in rows of 640, so the whole vector compares directly with the screen's
    // Pixels().
    std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480, 0);
    // Rounds that set no clip leave this at its default, so the comparison relies on that default
    // matching a fresh screen's clip.
    ClipRect clip;
    // Counts writes, not distinct pixels: painting one spot twice adds 2.
    uint64_t written = 0;

    void Plot(int x, int y, int colour) {
        // All four edges are inclusive. This is also the only bounds check before the index below,
        // so the clip must stay within the screen.
        if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
        pixels[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(colour);
        ++written;
    }
    // Bresenham from (x1, y1); returns the running index after the line.
    int Walk(int x1, int y1, int x2, int y2, int colour, uint16_t mask, int k) {
        const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            // Step k tests bit 15 - (k & 15), so k = 0 and k = 16 both test 0x8000. k advances for
            // clipped and masked-out pixels too, which keeps the pattern in place whatever the
            // clip.
            if (mask & (0x8000u >> (k & 15))) Plot(x1, y1, colour);
            ++k;
            // Tested after plotting, so the end point is included and a line of one point still
            // uses one mask step.
            if (x1 == x2 && y1 == y2) return k;
            const int e2 = 2 * err;
            // Both tests use e2 from before either update, and both may pass, giving a diagonal
            // step. From (0,0) to (2,1), err starts at 1 and the walk visits (0,0), (1,1), (2,1).
            if (e2 >= dy) err += dy, x1 += sx;
            if (e2 <= dx) err += dx, y1 += sy;
        }
    }
    void Outline(int x1, int y1, int x2, int y2, int colour, uint16_t mask) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        int k = Walk(x1, y1, x2, y1, colour, mask, 0);
        // Each side starts one pixel past the corner already painted and takes over k. A 3x3 box
        // uses steps 0-2, 3-4, 5-6 and 7.
        if (y2 > y1) k = Walk(x2, y1 + 1, x2, y2, colour, mask, k);
        // With a single row this would retrace the top; with a single column it would start left
        // of the box.
        if (y2 > y1 && x2 > x1) k = Walk(x2 - 1, y2, x1, y2, colour, mask, k);
        // With only two rows nothing lies between the corners, and the walk would repaint them.
        if (y2 - 1 > y1 && x2 > x1) Walk(x1, y2 - 1, x1, y1 + 1, colour, mask, k);
    }
};

TEST(LineRuns, MatchAPerPixelWalkForEveryDirectionMaskAndClip) {
    std::mt19937 random(1234);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const uint16_t masks[] = {0xFFFF, 0xF0F0, 0x8000, 0x0001, 0xAAAA, 0x1234, 0xFF00};
    for (int round = 0; round < 400; ++round) {
        GraphicsScreen screen;
        Reference reference;
        if (round % 3 != 0) {
            const int left = between(-50, 600), top = between(-50, 450);
            // The reference copies the clip the screen settled on, since SetClip cuts it to the
            // screen. A refused clip leaves both at full size.
            if (screen.SetClip(left, top, left + between(0, 200), top + between(0, 200)))
                reference.clip = screen.Clip();
        }
        screen.pixelsWritten = 0;
        for (int shape = 0; shape < 20; ++shape) {
            const int x1 = between(-700, 1300), y1 = between(-500, 1000);
            int x2 = between(-700, 1300), y2 = between(-500, 1000);
            switch (shape % 4) {
                case 0:
                    y2 = y1;
                    break;  // horizontal, either way
                case 1:
                    x2 = x1;
                    break;  // vertical, either way
                case 2:
                    x2 = x1 + between(-3, 3), y2 = y1 + between(-3, 3);
                    break;  // short ones
                default:
                    break;  // any slope, and outlines below
            }
            const uint16_t mask = masks[between(0, 6)];
            const int colour = between(1, 15);
            // Shapes 4, 9, 14 and 19 become outlines; modulo 4 they are 0, 1, 2 and 3, so outlines
            // meet each kind of geometry above.
            if (shape % 5 == 4) {
                screen.Outline(x1, y1, x2, y2, colour, mask);
                reference.Outline(x1, y1, x2, y2, colour, mask);
            } else {
                screen.Line(x1, y1, x2, y2, colour, mask);
                reference.Walk(x1, y1, x2, y2, colour, mask, 0);
            }
        }
        ASSERT_EQ(std::vector<uint8_t>(screen.Pixels(), screen.Pixels() + 640 * 480),
                  reference.pixels)
            << "round " << round;
        // A pixel painted twice in one colour leaves the picture equal; only the count shows it.
        ASSERT_EQ(screen.pixelsWritten, reference.written) << "round " << round;
    }
}

TEST(LineRuns, DegenerateOutlinesPaintEachCornerOnce) {
    for (const auto& [x2, y2] :
         std::vector<std::pair<int, int>>{{10, 10}, {11, 10}, {10, 11}, {11, 11}, {12, 12}}) {
        GraphicsScreen screen;
        Reference reference;
        screen.pixelsWritten = 0;
        screen.Outline(10, 10, x2, y2, 5, 0xFFFF);
        reference.Outline(10, 10, x2, y2, 5, 0xFFFF);
        EXPECT_EQ(screen.pixelsWritten, reference.written) << x2 << "," << y2;
        EXPECT_EQ(std::vector<uint8_t>(screen.Pixels(), screen.Pixels() + 640 * 480),
                  reference.pixels);
    }
}

}  // namespace
}  // namespace zrn
