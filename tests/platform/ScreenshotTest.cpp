// SPDX-License-Identifier: MIT
// Screenshots: paletted PNGs of the graphics screen and of the rendered text screen.
#include <gtest/gtest.h>

#include "platform/Font.h"
#include "platform/picture/Screenshot.h"
#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

class ScreenshotTest : public HeadlessTest {
protected:
    PalettedImage Shot() {
        const std::string file = home->path() + "/shot.png";
        EXPECT_TRUE(WriteScreenshot(Sys(), file));
        return ReadPalettedPng(file).value_or(PalettedImage{});
    }
};

TEST_F(ScreenshotTest, GraphicsPixelsAreThePaletteIndices) {
    ASSERT_TRUE(Sys().OpenGraphics());
    Sys().graphics.FillBox(0, 0, 639, 479, 9);
    Sys().graphics.SetPixel(639, 479, 15);
    Sys().graphics.SetPixel(3, 2, 1);
    HideCursor();
    ShowCursor();  // the mouse cursor never reaches a shot
    const PalettedImage image = Shot();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(image.At(0, 0), 9);
    EXPECT_EQ(image.At(3, 2), 1);
    EXPECT_EQ(image.At(639, 479), 15);
}

TEST_F(ScreenshotTest, ThePaletteIsTheRegistersScaledToEightBits) {
    ASSERT_TRUE(Sys().OpenGraphics());
    Sys().graphics.SetColourRegister(1, 0, 0, 255);
    Sys().graphics.SetColourRegister(3, 1, 32, 62);
    const PalettedImage image = Shot();
    ASSERT_EQ(image.palette.size(), 16u);
    // (v * 255 + 31) / 63, rounding to the nearest level.
    const struct {
        size_t index;
        std::array<uint8_t, 3> rgb;
    } cases[] = {{0, {0, 0, 0}},     {1, {0, 0, 255}},     {3, {4, 130, 251}},
                 {6, {170, 85, 0}},  {7, {170, 170, 170}}, {8, {85, 85, 85}},
                 {9, {85, 85, 255}}, {15, {255, 255, 255}}};
    for (const auto& c : cases) EXPECT_EQ(image.palette[c.index], c.rgb) << "colour " << c.index;
}

TEST_F(ScreenshotTest, TextModeIsNineBySixteenCellsWithTheNinthColumnRule) {
    Sys().OpenText();
    TextScreen& text = Sys().text;
    text.SetColours(14, 1);
    // ─ (196) and █ (219) join their neighbours; ▓ (178) has its eighth column
    // lit too, but lies outside the line-drawing codes.
    text.Print(std::string("\xc4\xb2\xdb"
                           "A"),
               false);
    const PalettedImage image = Shot();
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 400);
    const uint8_t* font = AdapterFont();
    auto expectCell = [&](int column, uint8_t code, bool ninthRepeats) {
        for (int r = 0; r < 16; ++r) {
            const uint8_t bits = font[code * 16 + r];
            for (int k = 0; k < 8; ++k)
                ASSERT_EQ(image.At(column * 9 + k, r), (bits & (0x80 >> k)) ? 14 : 1)
                    << "code " << int{code} << " row " << r << " column " << k;
            const uint8_t ninth = (ninthRepeats && (bits & 1)) ? 14 : 1;
            ASSERT_EQ(image.At(column * 9 + 8, r), ninth) << "code " << int{code} << " row " << r;
        }
    };
    expectCell(0, 196, true);
    expectCell(1, 178, false);
    expectCell(2, 219, true);
    expectCell(3, 'A', false);
    // The horizontal line runs on through the ninth column; a full block too.
    EXPECT_EQ(image.At(8, 7), 14);
    EXPECT_EQ(image.At(2 * 9 + 8, 0), 14);
    EXPECT_EQ(image.At(9 + 7, 0), 14);
    EXPECT_EQ(image.At(9 + 8, 0), 1);
    // Untouched cells: blank in the colours of the last clear (7 on 0).
    EXPECT_EQ(image.At(719, 399), 0);
    EXPECT_EQ(image.palette[14], (std::array<uint8_t, 3>{255, 255, 85}));
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsReported) {
    EXPECT_FALSE(WriteScreenshot(Sys(), home->path() + "/no/such/dir/shot.png"));
}

}  // namespace
}  // namespace zrn::test
