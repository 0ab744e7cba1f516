// SPDX-License-Identifier: MIT
// The window's layout without a window: the scale it opens at, where the
// text screen stands at a drawable size, the 8-pixel text cells, and the
// placement kept over a restart.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/picture/TextRender.h"
#include "platform/window/Viewport.h"
#include "platform/window/WindowPlacement.h"

namespace zrn {
namespace {

TEST(WindowScale, TheLargestWholeScaleThatFitsTheUsableArea) {
    const struct {
        int usableWidth, usableHeight, scale;
    } cases[] = {
        {1600, 1200, 2}, {800, 600, 1},   {1280, 960, 2}, {1279, 960, 1}, {1920, 1050, 2},
        {2560, 1400, 2}, {3840, 2100, 4}, {600, 400, 1},  {0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowScaleFor(c.usableWidth, c.usableHeight, 640, 480), c.scale)
            << c.usableWidth << "x" << c.usableHeight;
}

TEST(TextPicture, WholeScalesOfEightPixelCellsCentredAndFitWithNinePixelCells) {
    const struct {
        int outputWidth, outputHeight;
        ScaleMode mode;
        PixelRect expected;
        int cellWidthPx;
    } cases[] = {
        {640, 480, ScaleMode::Integer, {0, 40, 640, 400}, 8},
        {1280, 960, ScaleMode::Integer, {0, 80, 1280, 800}, 8},
        {1600, 1200, ScaleMode::Integer, {160, 200, 1280, 800}, 8},
        {1920, 1080, ScaleMode::Integer, {320, 140, 1280, 800}, 8},
        {639, 479, ScaleMode::Integer, {0, 40, 639, 399}, 8},  // not even 1x: fitted
        {1920, 1080, ScaleMode::Fit, {240, 0, 1440, 1080}, 9},
    };
    for (const auto& c : cases) {
        const TextPicture picture = TextPictureFor(c.outputWidth, c.outputHeight, 640, 480, c.mode);
        const PixelRect& r = picture.rect;
        EXPECT_EQ((std::array<int, 5>{r.x, r.y, r.width, r.height, picture.cellWidthPx}),
                  (std::array<int, 5>{c.expected.x, c.expected.y, c.expected.width,
                                      c.expected.height, c.cellWidthPx}))
            << c.outputWidth << "x" << c.outputHeight;
        // Crisp: every texture pixel covers the same whole number of output pixels.
        if (c.mode == ScaleMode::Integer && c.outputWidth >= 640 && c.outputHeight >= 400) {
            EXPECT_EQ(r.width % (80 * picture.cellWidthPx), 0);
            EXPECT_EQ(r.height % 400, 0);
            EXPECT_EQ(r.width / (80 * picture.cellWidthPx), r.height / 400);
        }
    }
}

// The same screen in 9- and 8-pixel cells: the glyphs' eight columns alike,
// the ninth (line drawing repeated, else background) only in the wide form.
TEST(TextRender, EightPixelCellsAreTheGlyphsWithoutTheNinthColumn) {
    TextScreen text;
    text.SetColours(14, 1);
    text.Print(std::string("A\xC4\xC4") + std::string(77, 'x'),
               false);  // a letter, a horizontal line
    std::vector<uint8_t> wide(kTextWidthPx * kTextHeightPx), narrow(640 * kTextHeightPx);
    RenderTextScreen(text, wide.data());
    RenderTextScreen(text, narrow.data(), 8);
    for (int y = 0; y < kTextHeightPx; ++y) {
        for (int column = 0; column < 80; ++column) {
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(narrow[static_cast<size_t>(y * 640 + column * 8 + x)],
                          wide[static_cast<size_t>(y * 720 + column * 9 + x)])
                    << "row " << y << ", cell " << column << ", column " << x;
        }
    }
    // The line joins up in the wide form: its ninth column repeats the eighth.
    int joined = 0;
    for (int y = 0; y < 16; ++y) joined += wide[static_cast<size_t>(y * 720 + 1 * 9 + 8)] == 14;
    EXPECT_GT(joined, 0);
    // The cursor fills its 8-pixel cell's two bottom rows and nothing else.
    std::vector<uint8_t> withCursor = narrow;
    text.Locate(1, 3);
    DrawTextCursor(text, withCursor.data(), 8);
    int changedOutside = 0, lit = 0;
    for (size_t i = 0; i < narrow.size(); ++i) {
        const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
        const bool inCell = x >= 16 && x < 24 && y >= 14 && y < 16;
        if (inCell)
            lit += withCursor[i] == 14;
        else
            changedOutside += withCursor[i] != narrow[i];
    }
    EXPECT_EQ(lit, 16);
    EXPECT_EQ(changedOutside, 0);
}

TEST(WindowPlacement, WrittenAndReadBackAndDamagedLinesRefused) {
    const WindowPlacement full{true, -10, 30, 1280, 960};
    // One line ended by CR LF, as every file of the system; LF alone reads too.
    EXPECT_EQ(FormatWindowPlacement(full), "full -10 30 1280 960\r\n");
    EXPECT_TRUE(ParseWindowPlacement("window 5 6 640 480\n"));
    const auto back = ParseWindowPlacement(FormatWindowPlacement(full));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->fullScreen);
    EXPECT_EQ((std::array<int, 4>{back->x, back->y, back->width, back->height}),
              (std::array<int, 4>{-10, 30, 1280, 960}));
    const auto windowed = ParseWindowPlacement("window 5 6 640 480\r\n");
    ASSERT_TRUE(windowed);
    EXPECT_FALSE(windowed->fullScreen);
    EXPECT_TRUE(ParseWindowPlacement("window -32767 32767 16384 16384"));
    // Numbers beyond what a window can be are damage: they must not wrap
    // into another place, nor ask the host for a window it cannot make.
    for (const char* damaged :
         {"", "full 1 2 3", "maximised 0 0 640 480", "window 0 0 0 480", "window 0 0 640 -1",
          "window 0 0 640 480 7", "window 0 0 99999 480", "window a 0 640 480",
          "window 0 0 16385 480", "window 100000 0 640 480", "window 0 99999999999 640 480",
          "window 0 0 640 4294967776", "window -32768 0 640 480", "window 0x10 0 640 480",
          "window 1.5 0 640 480"})
        EXPECT_FALSE(ParseWindowPlacement(damaged)) << damaged;
}

// A place kept over a restart stays on a screen the window can be seen on.
TEST(WindowPlacement, KeptOnTheScreenItOverlapsMost) {
    const std::vector<ScreenArea> two = {{0, 0, 1600, 1200}, {1600, 0, 800, 600}};
    const struct {
        WindowPlacement was;
        std::array<int, 4> is;  // x, y, width, height
    } cases[] = {
        {{false, 100, 50, 640, 480}, {100, 50, 640, 480}},      // on the first: as it was
        {{false, 1700, 20, 640, 480}, {1700, 20, 640, 480}},    // on the second
        {{false, 2000, 300, 640, 480}, {1760, 120, 640, 480}},  // partly off the second
        {{false, 1500, 10, 640, 480}, {1600, 10, 640, 480}},    // more on the second
        {{false, 9000, 9000, 640, 480}, {960, 720, 640, 480}},  // off all: onto the first
        {{false, -5000, -40, 640, 480}, {0, 0, 640, 480}},
        {{false, 1700, 0, 1280, 960}, {1600, 0, 800, 600}},  // larger than its screen
        {{true, 5000, 0, 1280, 960}, {320, 0, 1280, 960}},   // full screen: its window place
    };
    for (const auto& c : cases) {
        const WindowPlacement is = KeepOnScreen(c.was, two);
        EXPECT_EQ((std::array<int, 4>{is.x, is.y, is.width, is.height}), c.is)
            << c.was.x << "," << c.was.y << " " << c.was.width << "x" << c.was.height;
        EXPECT_EQ(is.fullScreen, c.was.fullScreen);
    }
    const WindowPlacement alone{false, 9000, 9000, 640, 480};
    EXPECT_EQ(KeepOnScreen(alone, {}).x, 9000);  // no screens known: nothing to go by
}

}  // namespace
}  // namespace zrn
