// SPDX-License-Identifier: MIT
// Pieces of the window backend that need no window: frame conversion,
// letterboxing and the pointer's mapping, the arrow, the square wave.
#include <gtest/gtest.h>

#include <vector>

#include "platform/picture/Cursor.h"
#include "platform/picture/FrameConvert.h"
#include "platform/picture/TextRender.h"
#include "platform/window/Sound.h"
#include "platform/window/Viewport.h"

namespace zrn {
namespace {

// Feeds small inputs straight to the functions that turn indexed frames into ARGB pixels, place
// the picture in an output, map the pointer back onto it and make tone samples. The results come
// back in plain buffers, rectangles and integers, so no window or sound device takes part. The
// tests share no state and can run in any order.
TEST(FrameConvert, EveryIndexBecomesItsColourWhateverTheWidthAndPitch) {
    ArgbPalette palette{};
    // The factors 1, 2 and 3 give the channels different values: entry 15 is 0xFF0F1E2D, so
    // swapped channels or a wrong index change the result.
    for (uint32_t i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (i * 0x10203u);
    // Widths around the 16-pixel steps, rows padded beyond their pixels.
    for (int width : {1, 15, 16, 17, 37, 640}) {
        const int height = 3, pitchPixels = width + 5;
        std::vector<uint8_t> indices(static_cast<size_t>(width * height));
        // The i / 5 term keeps the pattern from repeating every 16 pixels: i = 0 computes 0 and i
        // = 16 computes (112 + 3) % 16 = 3.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>((i * 7 + i / 5) % 16);
        indices[0] = 0x1F;  // the high bits of an index are not looked at
        // The fill has alpha 0xDE and the palette entries 0xFF, so a written pixel can't pass for
        // an untouched one.
        std::vector<uint32_t> out(static_cast<size_t>(pitchPixels * height), 0xDEADBEEF);
        ConvertFrame(indices.data(), width, height, palette, out.data(), pitchPixels * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(out[static_cast<size_t>(y * pitchPixels + x)],
                          palette[indices[static_cast<size_t>(y * width + x)] & 15])
                    << "width " << width << " at " << x << "," << y;
            for (int x = width; x < pitchPixels; ++x)
                ASSERT_EQ(out[static_cast<size_t>(y * pitchPixels + x)], 0xDEADBEEF)
                    << "padding written";
        }
    }
}

TEST(FrameConvert, RegistersBecomeOpaqueEightBitColours) {
    std::array<Rgb6, 16> registers = StandardPalette();
    // Six-bit levels stretch over the full eight bits: 1, 32 and 62 become 0x04, 0x82 and 0xFB,
    // where a shift by two alone would give 0x80 and 0xF8 for the last two.
    registers[2] = Rgb6{1, 32, 62};
    const ArgbPalette argb = ToArgb(registers);
    EXPECT_EQ(argb[0], 0xFF000000u);
    EXPECT_EQ(argb[2], 0xFF0482FBu);
    EXPECT_EQ(argb[7], 0xFFAAAAAAu);
    EXPECT_EQ(argb[9], 0xFF5555FFu);
    EXPECT_EQ(argb[15], 0xFFFFFFFFu);
}

TEST(TextCursor, AnUnderlineInTheCellsForegroundOnItsTwoBottomRows) {
    TextScreen text;
    text.SetColours(12, 3);
    text.Print(std::string(80, ' '), false);  // the cursor now stands past column 80
    std::vector<uint8_t> pixels(kTextWidthPx * kTextHeightPx);
    RenderTextScreen(text, pixels.data());
    std::vector<uint8_t> withCursor = pixels;
    DrawTextCursor(text, withCursor.data());
    int changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == withCursor[i]) continue;
        ++changed;
        const int x = static_cast<int>(i % kTextWidthPx), y = static_cast<int>(i / kTextWidthPx);
        EXPECT_GE(x, 79 * 9) << "shown on the last cell of the row";
        EXPECT_GE(y, 14);
        EXPECT_LE(y, 15);
        EXPECT_EQ(withCursor[i], 12);
    }
    // One cell 9 pixels wide times two rows makes 18; the bounds above would also hold for part of
    // an underline.
    EXPECT_EQ(changed, 18);
}

// Integer takes the largest whole factor that fits and splits the rest into bars: 1300x1000 allows
// 2, leaving 20 and 40 pixels, so the picture starts at 10,20. Fit takes 1080 / 480 = 2.25 and
// gets a width of 1440. At 639x479 no whole factor fits, and 479 * 640 / 480 is cut to 638.
TEST(Viewport, ThePictureKeepsItsShapeAtWholeScalesWhenItCan) {
    const struct {
        int outputWidth, outputHeight, pictureWidth, pictureHeight;
        ScaleMode mode;
        PixelRect expected;
    } cases[] = {
        {640, 480, 640, 480, ScaleMode::Integer, {0, 0, 640, 480}},
        {1280, 960, 640, 480, ScaleMode::Integer, {0, 0, 1280, 960}},
        {1300, 1000, 640, 480, ScaleMode::Integer, {10, 20, 1280, 960}},
        {1920, 1080, 640, 480, ScaleMode::Integer, {320, 60, 1280, 960}},
        {1920, 1080, 640, 480, ScaleMode::Fit, {240, 0, 1440, 1080}},
        {800, 480, 640, 480, ScaleMode::Integer, {80, 0, 640, 480}},
        {639, 479, 640, 480, ScaleMode::Integer, {0, 0, 638, 479}},  // too small: fitted
        {320, 400, 640, 480, ScaleMode::Integer, {0, 80, 320, 240}},
        {1440, 1080, 720, 540, ScaleMode::Integer, {0, 0, 1440, 1080}},  // text on a 4:3 monitor
        {0, 0, 640, 480, ScaleMode::Integer, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelRect r =
            Letterbox(c.outputWidth, c.outputHeight, c.pictureWidth, c.pictureHeight, c.mode);
        EXPECT_EQ(
            (std::array<int, 4>{r.x, r.y, r.width, r.height}),
            (std::array<int, 4>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.outputWidth << "x" << c.outputHeight;
    }
}

// The offset into the picture is divided by the scale and rounded down: x 321 gives 1 / 2 = 0 and
// 322 gives 1. The axes are clamped separately, so 100,600 in the left bar gives x 0 but y 270.
TEST(Viewport, ThePointerMapsOntoScreenPixelsClamped) {
    const PixelRect picture{320, 60, 1280, 960};  // twice 640x480 in 1920x1080
    const struct {
        int outputX, outputY, x, y;
    } cases[] = {
        {320, 60, 0, 0},      {321, 61, 0, 0}, {322, 62, 1, 1},        {1599, 1019, 639, 479},
        {960, 540, 320, 240}, {0, 0, 0, 0},    {1919, 1079, 639, 479}, {100, 600, 0, 270},
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        ScreenPointAt(picture, c.outputX, c.outputY, 640, 480, x, y);
        EXPECT_EQ(x, c.x) << c.outputX << "," << c.outputY;
        EXPECT_EQ(y, c.y) << c.outputX << "," << c.outputY;
    }
}

TEST(Cursor, TheArrowPointsWithItsTopLeftPixel) {
    const CursorImage& arrow = ArrowCursor();
    ASSERT_EQ(arrow.argb.size(), static_cast<size_t>(arrow.width * arrow.height));
    EXPECT_EQ(arrow.hotX, 0);
    EXPECT_EQ(arrow.hotY, 0);
    EXPECT_EQ(arrow.argb[0], 0xFF000000u) << "the tip is outline";
    EXPECT_EQ(arrow.argb[static_cast<size_t>(arrow.width - 1)], 0u)
        << "beside the tip the picture shows";
    int white = 0;
    for (uint32_t pixel : arrow.argb) {
        ASSERT_TRUE(pixel == 0 || pixel == 0xFF000000u || pixel == 0xFFFFFFFFu);
        white += pixel == 0xFFFFFFFFu;
    }
    EXPECT_GT(white, 20);
}

TEST(Sound, ASquareWaveOfTheFrequency) {
    // 8000 / 1000 is 8 samples a period, four high and four low; 20 samples end halfway through
    // the third period.
    const std::vector<int16_t> wave = SquareWave(1000, 20, 8000, 100);
    std::string shape;
    for (int16_t s : wave) shape += s == 100 ? '+' : s == -100 ? '-' : '0';
    EXPECT_EQ(shape, "++++----++++----++++");
    // 441 Hz at 44100: 50 samples a half period, counted without drift.
    const std::vector<int16_t> long_wave = SquareWave(441, 44100, 44100, 1);
    // 44100 samples hold 882 half periods of 50, with 881 changes between them; a rounding error
    // that built up would shift that count.
    int changes = 0;
    for (size_t i = 1; i < long_wave.size(); ++i) changes += long_wave[i] != long_wave[i - 1];
    EXPECT_EQ(changes, 881);
}

TEST(Sound, FrequenciesNoSpeakerSoundsAreSilent) {
    for (int hertz : {0, 36, -440, 4001}) {
        const std::vector<int16_t> wave = SquareWave(hertz, 100, 8000, 100);
        ASSERT_EQ(wave.size(), 100u);
        for (int16_t s : wave) ASSERT_EQ(s, 0) << hertz << " Hz";
    }
    // A negative sample count gives an empty wave instead of turning into a huge unsigned size.
    EXPECT_TRUE(SquareWave(440, -5, 8000, 100).empty());
}

}  // namespace
}  // namespace zrn
