// SPDX-License-Identifier: MIT
// The text renderer: glyph rows as masked lines, transparent, clipped per pixel.
#include <gtest/gtest.h>

#include "platform/Font.h"
#include "tests/ui/UiTest.h"
#include "ui/Text.h"

namespace zrn::test {
namespace {

class TextTest : public UiTest {
protected:
    // Every pixel of the cell holds either the glyph's ink or the background.
    void ExpectGlyph(uint8_t code, int x, int y, int ink, int background) const {
        const uint8_t* glyph = AdapterFont() + code * 16;
        for (int r = 0; r < 16; ++r)
            for (int k = 0; k < 8; ++k) {
                const int want = (glyph[r] & (0x80 >> k)) ? ink : background;
                ASSERT_EQ(Pixel(x + k, y + r), want)
                    << "code " << int(code) << " row " << r << " col " << k;
            }
    }
};

TEST_F(TextTest, GlyphsFollowTheFontBitSevenLeftmostEightPixelsApart) {
    DrawText("Tg|", 100, 50, 15);
    ExpectGlyph('T', 100, 50, 15, kDesktop);
    ExpectGlyph('g', 108, 50, 15, kDesktop);
    ExpectGlyph('|', 116, 50, 15, kDesktop);
    EXPECT_TRUE(OutsideIs(100, 50, 123, 65, kDesktop));
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    DrawText("", 10, 10, 15);
    EXPECT_TRUE(OutsideIs(0, 0, -1, -1, kDesktop));
}

TEST_F(TextTest, OnlyInkIsPaintedSoTheBackgroundComesBack) {
    Sys().graphics.FillBox(0, 0, 100, 40, 0);
    DrawText("Hello", 10, 10, 15);
    DrawText("Hello", 10, 10, 15);  // twice is the same as once
    ExpectGlyph('H', 10, 10, 15, 0);
    DrawText("Hello", 10, 10, 0);
    EXPECT_TRUE(BoxIs(0, 0, 100, 40, 0));
}

TEST_F(TextTest, DifferentTextsOverEachOtherMix) {
    Sys().graphics.FillBox(0, 0, 50, 30, 0);
    DrawText("-", 10, 10, 15);
    DrawText("|", 10, 10, 15);
    const uint8_t* font = AdapterFont();
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 8; ++k) {
            const bool ink = ((font['-' * 16 + r] | font['|' * 16 + r]) & (0x80 >> k)) != 0;
            ASSERT_EQ(Pixel(10 + k, 10 + r), ink ? 15 : 0);
        }
}

TEST_F(TextTest, CutPixelByPixelAtTheClipAndTheScreenEdge) {
    // Full blocks make every cell pixel ink.
    ASSERT_TRUE(Sys().graphics.SetClip(0, 0, 103, 479));
    DrawText("\xDB\xDB", 100, 20, 0);
    EXPECT_EQ(Row(98, 105, 20), "99000099");
    Sys().graphics.ResetClip();
    DrawText("\xDB\xDB", 636, 40, 0);
    EXPECT_EQ(Row(634, 639, 40), "990000");
    DrawText("\xDB", -5, 60, 0);
    EXPECT_EQ(Row(0, 3, 60), "0009");
}

TEST_F(TextTest, RowsBelowTheScreenAreDropped) {
    DrawText("\xDB", 10, 470, 0);
    EXPECT_TRUE(BoxIs(10, 470, 17, 479, 0));
    EXPECT_TRUE(OutsideIs(10, 470, 17, 479, kDesktop));
}

TEST_F(TextTest, ControlCharactersAreDrawnAsTheirGlyphs) {
    // Code 1 is a face in the adapter font, not something to skip.
    DrawText(std::string("\x01\x00", 2), 200, 200, 15);
    ExpectGlyph(1, 200, 200, 15, kDesktop);
    ExpectGlyph(0, 208, 200, 15, kDesktop);
}

}  // namespace
}  // namespace zrn::test
