// SPDX-License-Identifier: MIT
// The screen's fast paths (glyph rows, row fills, the eight-at-a-time image
// decode) give exactly the pixels of the plain per-pixel ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <vector>

#include "platform/Graphics.h"

namespace zrn {
namespace {

// Each test puts a fast drawing call and a slow reference through the same arguments and compares
// the pixels. Glyph rows are checked against a masked line on a second screen, fills against plain
// loops into a byte vector, and images against a bit-by-bit read of their data. Drawing
// accumulates within a test until the screen is reset, so a stray write stays visible to a later
// comparison of the whole screen.
std::vector<uint8_t> AllPixels(const GraphicsScreen& screen) {
    return std::vector<uint8_t>(screen.Pixels(),
                                screen.Pixels() + kScreenWidthPx * kScreenHeightPx);
}

// Sixteen colour stripes, so that a pixel touched under a cleared bit shows.
void Stripes(GraphicsScreen& screen) {
    for (int x = 0; x < kScreenWidthPx; ++x)
        screen.Line(x, 0, x, kScreenHeightPx - 1, (x / 3) & 15);
}

struct ClipCase {
    const char* name;
    int left, top, right, bottom;
};

TEST(GlyphRow, MatchesTheMaskedLineAtEveryClipEdge) {
    const ClipCase clips[] = {
        {"whole screen", 0, 0, kScreenWidthPx - 1, kScreenHeightPx - 1},
        {"window", 101, 50, 300, 200},
        {"narrower than a glyph", 203, 60, 206, 61},
        {"one pixel", 400, 300, 400, 300},
    };
    auto screen = std::make_unique<GraphicsScreen>();
    auto line = std::make_unique<GraphicsScreen>();
    for (const ClipCase& clip : clips) {
        // INT_MAX - 7 is the largest x for which the reference's x + 7 still fits an int.
        std::vector<int> columns = {INT_MIN,     INT_MIN + 1, -1000000,
                                    INT_MAX - 7, 1000000,     (clip.left + clip.right) / 2};
        // A glyph covers x to x + 7. With left at 101, x = 93 ends at 100, just outside, and x =
        // 94 shows its last pixel alone.
        for (int d = -9; d <= 1; ++d) columns.push_back(clip.left + d);
        // With right at 300, x = 293 is the last column that fits whole and x = 301 the first
        // wholly outside.
        for (int d = -8; d <= 1; ++d) columns.push_back(clip.right + d);
        const int rows[] = {INT_MIN,     clip.top - 1,    clip.top, (clip.top + clip.bottom) / 2,
                            clip.bottom, clip.bottom + 1, INT_MAX};
        for (const int y : rows) {
            screen->Reset();
            line->Reset();
            // The stripes go on before the clip is set, so they also lie outside it, where a stray
            // write must show.
            Stripes(*screen);
            Stripes(*line);
            ASSERT_TRUE(screen->SetClip(clip.left, clip.top, clip.right, clip.bottom));
            ASSERT_TRUE(line->SetClip(clip.left, clip.top, clip.right, clip.bottom));
            screen->pixelsWritten = line->pixelsWritten = 0;
            int colour = 0;
            for (const int x : columns) {
                for (int bits = 0; bits < 256; ++bits) {
                    // 7 and 16 share no factor, so the steps 7, 14, 5, 12 and so on pass through
                    // all sixteen colours before repeating.
                    colour = (colour + 7) & 15;
                    screen->GlyphRow(x, y, static_cast<uint8_t>(bits), colour);
                    // The line's mask has sixteen bits and the line only eight pixels, so the
                    // glyph's bits go in the high byte: 0x81 becomes 0x8100.
                    line->Line(x, y, x + 7, y, colour, static_cast<uint16_t>(bits << 8));
                    ASSERT_EQ(screen->pixelsWritten, line->pixelsWritten)
                        << clip.name << " x " << x << " y " << y << " bits " << bits;
                    // One pixel more on either side of the glyph shows a row drawn too wide.
                    for (int k = -1; k <= 8; ++k) {
                        // Added in long long because INT_MIN - 1 and INT_MAX - 7 + 8 do not fit an
                        // int.
                        const long long px = static_cast<long long>(x) + k;
                        if (px < 0 || px >= kScreenWidthPx) continue;
                        ASSERT_EQ(screen->Pixel(static_cast<int>(px), y),
                                  line->Pixel(static_cast<int>(px), y))
                            << clip.name << " x " << x << " y " << y << " bits " << bits
                            << " pixel " << k;
                    }
                }
            }
            // The checks above look at ten pixels around each glyph; this one finds a write
            // anywhere else.
            EXPECT_EQ(AllPixels(*screen), AllPixels(*line)) << clip.name << " y " << y;
        }
    }
}

TEST(RowFill, BoxesAndLinesOfEveryWidthAndAlignmentMatchAPerPixelFill) {
    auto screen = std::make_unique<GraphicsScreen>();
    std::vector<uint8_t> reference(kScreenWidthPx * kScreenHeightPx, 0);
    // Clips to the screen as the real calls must: the widest box reaches column 63 + 500 + 99 =
    // 662, past the last one, 639.
    auto paint = [&](int x1, int y1, int x2, int y2, int colour) {
        for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeightPx - 1); ++y)
            for (int x = std::max(x1, 0); x <= std::min(x2, kScreenWidthPx - 1); ++x)
                reference[static_cast<size_t>(y) * kScreenWidthPx + x] =
                    static_cast<uint8_t>(colour);
    };
    int colour = 0;
    for (int width = 1; width <= 100; ++width) {
        // Sixty-four neighbouring starts give every alignment to a word of up to 64 bytes.
        for (int x = 0; x < 64; ++x) {
            // Runs through 1 to 15 and leaves out 0, the value the reference starts with, which
            // would hide a missing pixel on untouched ground.
            colour = colour % 15 + 1;
            // Moves one row down at each step, also from one width to the next: width 7 at x = 22
            // gives 470 and wraps to row 0. The modulus keeps y + 5 at 474 or less, so nothing is
            // cut at the bottom.
            const int y = (width * 64 + x) % 470;
            screen->FillBox(x + 500, y, x + 500 + width - 1, y + 2, colour);
            paint(x + 500, y, x + 500 + width - 1, y + 2, colour);
            // Lines either way, the leftward one ending where the fill starts.
            screen->Line(x, y, x + width - 1, y, colour);
            paint(x, y, x + width - 1, y, colour);
            screen->Line(x + 200 + width - 1, y + 5, x + 200, y + 5, colour);
            paint(x + 200, y + 5, x + 200 + width - 1, y + 5, colour);
        }
        ASSERT_EQ(AllPixels(*screen), reference) << "width " << width;
    }
}

// Plane p of pixel (col, row) is bit 7 - col % 8 of byte col / 8 of the
// plane's row; the four planes are the four bits of the colour.
std::vector<uint8_t> BlockImage(int width, int height, std::mt19937& random) {
    // Rounded up to whole bytes: a width of 9 takes two.
    const int planeRowBytes = (width + 7) / 8;
    std::vector<uint8_t> data = {
        static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
        static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8)};
    // The padding bits are random too, so a decoder that draws them past the width is caught.
    for (int i = 0; i < height * 4 * planeRowBytes; ++i)
        data.push_back(static_cast<uint8_t>(random()));
    return data;
}

uint8_t DecodedPixel(const std::vector<uint8_t>& data, int width, int col, int row) {
    const int planeRowBytes = (width + 7) / 8;
    uint8_t index = 0;
    for (int p = 0; p < 4; ++p) {
        // The 4 skips the size header. For width 10, pixel (9, 1) and plane 2 this is byte 4 + (4
        // + 2) * 2 + 1 = 17, of which bit 6 is taken.
        const uint8_t byte = data[4 + (row * 4 + p) * planeRowBytes + col / 8];
        index |= static_cast<uint8_t>(((byte >> (7 - col % 8)) & 1) << p);
    }
    return index;
}

TEST(BlockImageDecode, EveryWidthGivesThePerPixelDecodeAndNothingBeside) {
    // A fixed seed gives the same images on each run, so a failure can be repeated.
    std::mt19937 random(77);
    auto screen = std::make_unique<GraphicsScreen>();
    for (int width = 1; width <= 40; ++width) {
        const int height = 1 + width % 5;
        const std::vector<uint8_t> image = BlockImage(width, height, random);
        screen->Reset();
        screen->FillBox(0, 0, kScreenWidthPx - 1, kScreenHeightPx - 1, 9);
        // Against the right edge too, where a decode running past the image
        // would spill into the next row.
        for (const int x : {13, kScreenWidthPx - width}) {
            const int y = 20;
            screen->pixelsWritten = 0;
            ASSERT_TRUE(screen->PutImage(x, y, image.data(), image.size())) << width;
            EXPECT_EQ(screen->pixelsWritten, static_cast<uint64_t>(width * height));
            for (int row = -1; row <= height; ++row)
                for (int col = -1; col <= width; ++col) {
                    const bool inside = row >= 0 && row < height && col >= 0 && col < width;
                    const int sx = x + col, sy = y + row;
                    // At the right edge the column beside the image is 640, which is no pixel of
                    // the screen.
                    if (sx < 0 || sx >= kScreenWidthPx) continue;
                    ASSERT_EQ(screen->Pixel(sx, sy),
                              inside ? DecodedPixel(image, width, col, row) : 9)
                        << "width " << width << " at " << x << " pixel " << col << "," << row;
                }
            // A pixel written past column 639 of one row would land in column 0 of the next, hence
            // row + 1.
            if (x + width == kScreenWidthPx) {
                for (int row = 0; row < height; ++row)
                    ASSERT_EQ(screen->Pixel(0, y + row + 1), 9) << "width " << width;
            }
        }
    }
}

}  // namespace
}  // namespace zrn
