// SPDX-License-Identifier: MIT
// zrnicon end to end: PNGs of every colour type to icons the shell paints
// pixel for pixel, icons back to PNGs, and the refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "icontool/IconConvert.h"
#include "platform/Graphics.h"
#include "platform/host/Files.h"
#include "platform/picture/FrameConvert.h"
#include "state/State.h"
#include "tests/support/Headless.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/IconFile.h"

namespace zrn::test {
namespace {

// Runs the real zrnicon program on small images written to the test's home directory and checks
// its exit status, its messages and the files it leaves. Source pixels come from formulas of x and
// y, so the expected screen colour at a position can be worked out again after the conversion. An
// icon is judged by letting the shell's own drawing code paint it and reading the pixels back, or
// by comparing file bytes. The input must be written before the program runs, and the status is
// asserted before an output is painted. Painting sets up window slot 1 and control 1 in the shared
// shell state.
struct Rgb8 {
    int red, green, blue;
};

// Passes each channel of the palette entry through Level8, so that the test images carry the
// screen's own colours as 8-bit samples and should convert without rounding to a neighbour.
Rgb8 ScreenColour(int index) {
    const Rgb6& c = StandardPalette()[static_cast<size_t>(index)];
    return {Level8(c.red), Level8(c.green), Level8(c.blue)};
}

// A PNG written through libpng's full interface, so that every colour type
// and depth can be made. `sample(x, y, channel)` gives the raw sample.
std::string MakePng(int width, int height, int colourType, int bitDepth,
                    const std::function<int(int, int, int)>& sample,
                    const std::vector<png_color>& palette = {},
                    const std::vector<png_byte>& transparency = {}) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The test is then marked as failed and
    // the caller gets an empty string instead of an image.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot make a test PNG";
        return {};
    }
    // The address of the string travels as libpng's I/O pointer, and the callback appends each
    // piece of output to it, so no file is involved.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha values must be set before png_write_info, which writes these
    // chunks ahead of the pixel data. Colour types without a palette pass empty vectors and skip
    // both.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()),
                     nullptr);
    png_write_info(png, info);
    // libpng derives the count from the colour type: 1 for grey or palette, 2 for grey with alpha,
    // 3 for RGB and 4 for RGBA.
    const int channels = png_get_channels(png, info);
    for (int y = 0; y < height; ++y) {
        // Samples packed most significant bit first, as PNG stores them.
        std::vector<png_byte> row((static_cast<size_t>(width) * channels * bitDepth + 7) / 8);
        // Position of the next sample, counted in bits from the start of the row. Each row starts
        // on a whole byte: 31 grey pixels of 2 bits take 62 bits, so the row has 8 bytes and its
        // last 2 bits stay zero.
        size_t bit = 0;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c, bit += static_cast<size_t>(bitDepth)) {
                const int value = sample(x, y, c);
                if (bitDepth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[bit / 8] = static_cast<png_byte>(value >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(value);
                } else {
                    // Distance from the sample's place to the low end of its byte. With 2 bits a
                    // sample, the third one starts at bit 4 and is shifted left by 8 - 2 - 4 = 2.
                    // The OR relies on the row starting as zeros and on the value fitting in
                    // bitDepth bits.
                    const int shift = 8 - bitDepth - static_cast<int>(bit % 8);
                    row[bit / 8] |= static_cast<png_byte>(value << shift);
                }
            }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The screen colour a test image shows at (x, y): all sixteen in turn.
int Expected(int x, int y) { return (x + 3 * y) % 16; }
// The four grey screen colours, for the grey colour types.
int ExpectedGrey(int x, int y) { return std::array{0, 8, 7, 15}[static_cast<size_t>((x + y) % 4)]; }
// Pixels of the top-left 5 by 5 corner are transparent in images with alpha.
bool Transparent(int x, int y) { return x < 5 && y < 5; }

class IconToolTest : public HeadlessTest {
protected:
    // The program runs in the home directory, so plain file names in the arguments mean files
    // there.
    ProgramResult Zrnicon(const std::string& arguments) {
        return RunProgram("zrnicon", arguments, home->path());
    }

    // Paints `file` as icon control 1 of an active window and reads the 31 x 31
    // pixels back from the screen.
    std::vector<uint8_t> Painted(const std::string& file) {
        Sys().OpenGraphics();
        ShellState& shell = Shell();
        shell.activeSlot = 1;
        shell.slots[1].FileName = "scripts\\w.zsf";
        shell.slots[1].Left = 100, shell.slots[1].Top = 100;
        shell.slots[1].Width = 200, shell.slots[1].Height = 150;
        // A control of exactly the icon's size, placed relative to the window set up above;
        // ControlRect turns that into screen coordinates below.
        shell.controls[1] = ControlRecord{10, 10, 31, 31, 0, 0, kIcon};
        shell.controlText[1] = file;
        // Covers whatever an earlier call painted, so an icon that fails to draw reads back as
        // plain colour 9 and not as the previous picture.
        Sys().graphics.FillBox(0, 0, 639, 479, 9);
        DrawIcon(1);
        const ScreenRect r = ControlRect(1);
        // Filled row by row, so the pixel at (x, y) is found at y * kIconSizePx + x.
        std::vector<uint8_t> pixels;
        for (int y = 0; y < kIconSizePx; ++y)
            for (int x = 0; x < kIconSizePx; ++x)
                pixels.push_back(Sys().graphics.Pixel(r.x1 + x, r.y1 + y));
        return pixels;
    }
};

TEST_F(IconToolTest, EveryColourTypeBecomesTheIconTheShellPaints) {
    std::vector<png_color> palette;
    // The palette lists the screen colours in their own order, so a palette sample is the screen
    // colour number itself.
    for (int i = 0; i < 16; ++i) {
        const Rgb8 c = ScreenColour(i);
        palette.push_back({static_cast<png_byte>(c.red), static_cast<png_byte>(c.green),
                           static_cast<png_byte>(c.blue)});
    }
    std::vector<png_byte> opaqueButFirst(16, 255);
    opaqueButFirst[0] = 0;  // palette entry 0 is see-through
    const auto rgb = [](int x, int y, int c) {
        const Rgb8 colour = ScreenColour(Expected(x, y));
        return c == 0 ? colour.red : c == 1 ? colour.green : colour.blue;
    };
    // A grey has the same level in all three channels, so red alone serves as the grey sample.
    const auto grey = [](int x, int y, int) { return ScreenColour(ExpectedGrey(x, y)).red; };
    // The expected colour is kept apart from the image because see-through pixels turn into the
    // background, 15 when no option is given, whatever colour they carry.
    struct Case {
        const char* what;
        std::string png;
        std::function<int(int, int)> expected;
    };
    // Multiplying by 257 repeats an 8-bit sample in both bytes, so 170 becomes 43690 (0xAAAA) and
    // stays the same colour at 16 bits.
    const Case cases[] = {
        {"RGB, 8 bits", MakePng(31, 31, PNG_COLOR_TYPE_RGB, 8, rgb), Expected},
        {"RGB, 16 bits",
         MakePng(31, 31, PNG_COLOR_TYPE_RGB, 16,
                 [&](int x, int y, int c) { return rgb(x, y, c) * 257; }),
         Expected},
        {"RGBA, half transparent corner",
         MakePng(31, 31, PNG_COLOR_TYPE_RGBA, 8,
                 [&](int x, int y, int c) {
                     // The two alpha values lie on either side of the threshold: 127 gives the
                     // background, 128 keeps the pixel's own colour.
                     return c < 3 ? rgb(x, y, c) : Transparent(x, y) ? 127 : 128;
                 }),
         [](int x, int y) { return Transparent(x, y) ? 15 : Expected(x, y); }},
        {"grey, 8 bits", MakePng(31, 31, PNG_COLOR_TYPE_GRAY, 8, grey), ExpectedGrey},
        {"grey, 2 bits",
         MakePng(31, 31, PNG_COLOR_TYPE_GRAY, 2,
                 [](int x, int y, int) {
                     // Samples 0 to 3 at 2 bits stand for the levels 0, 85, 170 and 255, which are
                     // the screen greys 0, 8, 7 and 15 in the order ExpectedGrey lists them.
                     return std::array{0, 1, 2, 3}[static_cast<size_t>((x + y) % 4)];
                 }),
         ExpectedGrey},
        {"grey and alpha",
         MakePng(31, 31, PNG_COLOR_TYPE_GRAY_ALPHA, 8,
                 [&](int x, int y, int c) {
                     return c == 0 ? grey(x, y, c) : Transparent(x, y) ? 0 : 255;
                 }),
         [](int x, int y) { return Transparent(x, y) ? 15 : ExpectedGrey(x, y); }},
        {"palette, 4 bits, entry 0 transparent",
         MakePng(
             31, 31, PNG_COLOR_TYPE_PALETTE, 4, [](int x, int y, int) { return Expected(x, y); },
             palette, opaqueButFirst),
         [](int x, int y) { return Expected(x, y) == 0 ? 15 : Expected(x, y); }},
    };
    for (const Case& c : cases) {
        home->Write("in.png", c.png);
        const ProgramResult result = Zrnicon("in.png out.icn");
        // Stops here on a failure, since out.icn may still hold the icon of the case before and
        // would be painted in its place.
        ASSERT_EQ(result.status, 0) << c.what << ": " << result.errors;
        const std::vector<uint8_t> painted = Painted("out.icn");
        for (int y = 0; y < kIconSizePx; ++y)
            for (int x = 0; x < kIconSizePx; ++x)
                ASSERT_EQ(painted[static_cast<size_t>(y * kIconSizePx + x)], c.expected(x, y))
                    << c.what << " at " << x << ", " << y;
    }
}

TEST_F(IconToolTest, BackgroundColourForTransparentPixels) {
    home->Write("in.png", MakePng(31, 31, PNG_COLOR_TYPE_RGBA, 8, [](int x, int y, int c) {
                    return c < 3 ? 255 : Transparent(x, y) ? 0 : 255;
                }));
    // The option is tried in both spellings, with a separate value ahead of the files and with an
    // equals sign between them.
    ASSERT_EQ(Zrnicon("--background 7 in.png out.icn").status, 0);
    std::vector<uint8_t> painted = Painted("out.icn");
    // Index 0 is the pixel (0, 0) in the transparent corner. Index 30 is the far end of the same
    // row, opaque and white.
    EXPECT_EQ(painted[0], 7);
    EXPECT_EQ(painted[30], 15);
    ASSERT_EQ(Zrnicon("in.png --background=0 out.icn").status, 0);
    painted = Painted("out.icn");
    // (4, 4) is the last transparent pixel on the diagonal and (5, 5) the first opaque one, so a
    // corner that is off by one shows up here.
    EXPECT_EQ(painted[4 * kIconSizePx + 4], 0);
    EXPECT_EQ(painted[5 * kIconSizePx + 5], 15);
}

TEST(IconColours, NearestOfTheSixteen) {
    struct Case {
        int red, green, blue, colour;
    };
    // 128 and 127 straddle the middle between the greys 85 (colour 8) and 170 (colour 7): 128 is
    // 42 from 170 and 43 from 85, and for 127 it is the other way round.
    const Case cases[] = {
        {0, 0, 0, 0},       {255, 255, 255, 15}, {200, 30, 30, 4}, {240, 90, 90, 12},
        {128, 128, 128, 7}, {127, 127, 127, 8},  {10, 10, 150, 1}, {90, 90, 250, 9},
        {170, 85, 0, 6},    {250, 250, 60, 14},  {0, 160, 160, 3}, {60, 250, 250, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestColour(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                                static_cast<uint8_t>(c.blue)),
                  c.colour)
            << c.red << "," << c.green << "," << c.blue;
}

TEST_F(IconToolTest, FitScalesKeepingTheProportions) {
    // 62 by 62 in 2 by 2 blocks halves exactly.
    home->Write("big.png", MakePng(62, 62, PNG_COLOR_TYPE_RGB, 8, [](int x, int y, int c) {
                    // Halving the coordinates gives each 2 by 2 block a single colour, so scaling
                    // down mixes no colours and the result can be compared exactly.
                    const Rgb8 colour = ScreenColour(Expected(x / 2, y / 2));
                    return c == 0 ? colour.red : c == 1 ? colour.green : colour.blue;
                }));
    ASSERT_EQ(Zrnicon("--fit big.png out.icn").status, 0);
    std::vector<uint8_t> painted = Painted("out.icn");
    for (int y = 0; y < kIconSizePx; ++y)
        for (int x = 0; x < kIconSizePx; ++x)
            ASSERT_EQ(painted[static_cast<size_t>(y * kIconSizePx + x)], Expected(x, y))
                << x << "," << y;

    // A wide red image becomes 31 by 16, centred on the background.
    home->Write("wide.png", MakePng(10, 5, PNG_COLOR_TYPE_RGB, 8,
                                    [](int, int, int c) { return c == 0 ? 170 : 0; }));
    ASSERT_EQ(Zrnicon("wide.png out.icn --fit --background 1").status, 0);
    painted = Painted("out.icn");
    // The height is 31 * 5 / 10 = 15.5, rounded to 16, which leaves 15 spare rows: 7 above and 8
    // below. Red therefore fills rows 7 to 22, and rows 6 and 23 are the nearest ones to show the
    // background.
    EXPECT_EQ(painted[6 * kIconSizePx + 15], 1);
    EXPECT_EQ(painted[7 * kIconSizePx + 0], 4);
    EXPECT_EQ(painted[22 * kIconSizePx + 30], 4);
    EXPECT_EQ(painted[23 * kIconSizePx + 15], 1);
}

TEST_F(IconToolTest, IconToPngAndBackGivesTheSameFile) {
    IconImage image;
    image.width = image.height = kIconSizePx;
    for (int y = 0; y < kIconSizePx; ++y)
        for (int x = 0; x < kIconSizePx; ++x)
            image.pixels.push_back(static_cast<uint8_t>(Expected(x, y)));
    // Encoding in the test itself gives the reference bytes that the file must match after going
    // to PNG and back.
    const std::string icon = EncodeIcon(image);
    home->Write("in.icn", icon);
    ASSERT_EQ(Zrnicon("in.icn out.png").status, 0);

    // The PNG holds the screen colours pixel for pixel.
    const std::optional<std::string> png = home->Read("out.png");
    ASSERT_TRUE(png);
    png_image reader;
    // libpng's simplified reader expects a zeroed structure with only the version filled in before
    // the first call.
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&reader, png->data(), png->size()));
    // Set between the two read calls, this asks for three bytes a pixel whatever form the file
    // stores.
    reader.format = PNG_FORMAT_RGB;
    ASSERT_EQ(reader.width, 31u);
    ASSERT_EQ(reader.height, 31u);
    std::vector<uint8_t> rgb(31 * 31 * 3);
    // A row stride of 0 means rows packed without gaps, which the index i * 3 below depends on.
    ASSERT_TRUE(png_image_finish_read(&reader, nullptr, rgb.data(), 0, nullptr));
    for (int i = 0; i < 31 * 31; ++i) {
        const Rgb8 c = ScreenColour(Expected(i % 31, i / 31));
        ASSERT_EQ((std::array<int, 3>{rgb[static_cast<size_t>(i) * 3],
                                      rgb[static_cast<size_t>(i) * 3 + 1],
                                      rgb[static_cast<size_t>(i) * 3 + 2]}),
                  (std::array<int, 3>{c.red, c.green, c.blue}))
            << i;
    }
    ASSERT_EQ(Zrnicon("out.png again.icn").status, 0);
    EXPECT_EQ(home->Read("again.icn"), icon);
}

TEST_F(IconToolTest, TheDemoIconIsMadeFromItsPng) {
    // The conversion works on a copy in the home directory, so the source tree is only read. A
    // change to the picture or to the converter's result fails this test until the stored icon is
    // made again.
    home->Write("zarno.png", *ReadWholeFile(ZRN_SOURCE_DIR "/demo/icons/zarno.png"));
    ASSERT_EQ(Zrnicon("zarno.png zarno.icn").status, 0);
    EXPECT_EQ(home->Read("zarno.icn"), ReadWholeFile(ZRN_SOURCE_DIR "/demo/icons/zarno.icn"))
        << "make the demo's icon again: zrnicon demo/icons/zarno.png demo/icons/zarno.icn";
}

TEST_F(IconToolTest, RefusalsLeaveNoOutput) {
    const std::string good =
        MakePng(31, 31, PNG_COLOR_TYPE_RGB, 8, [](int, int, int) { return 0; });
    home->Write("good.png", good);
    home->Write("wide.png",
                MakePng(40, 31, PNG_COLOR_TYPE_RGB, 8, [](int, int, int) { return 0; }));
    home->Write("text.png", "just some text\n");
    // The first 33 bytes are the PNG signature and the complete header chunk, so the image size
    // can still be read and the data breaks off after it.
    home->Write("cut.png", good.substr(0, 60));
    // After the header, a palette chunk that claims a gigabyte in 85 bytes.
    home->Write("claims.png",
                good.substr(0, 33) + std::string("\x40\0\0\0sPLT", 8) + std::string(44, 'p'));
    // The length is given because the data contains NUL bytes; without it the string would end at
    // the first one.
    home->Write("bad.icn", std::string("\xFD\0\xA0\0\0\0\x03", 7));
    // Brings the directory sub into being, both as an input that is not a file and as a step in
    // the sub/.. paths below.
    home->Write("sub/keep", "");
    // A second name for the same file, which comparing path text cannot reveal.
    std::filesystem::create_hard_link(home->path() + "/good.png", home->path() + "/hard.png");
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    // Status 1 goes with a file that cannot be used, status 2 with a wrong command line. The
    // same-file cases also require that letter case is ignored and that a backslash separates
    // directories; the quotes keep the backslashes as they are.
    const Case cases[] = {
        {"missing.png out", 1, "missing.png: cannot be read"},
        {"sub out", 1, "sub: cannot be read"},
        {"text.png out", 1, "neither a PNG image nor an icon file"},
        {"cut.png out", 1, "not a readable PNG image"},
        {"claims.png out", 1, "a chunk is longer than the file"},
        {"wide.png out", 1, "40 by 31 pixels; an icon is 31 by 31"},
        {"bad.icn out", 1, "longer than the 522 bytes"},
        {"good.png nowhere/out", 1, "nowhere/out: cannot be written"},
        {"--size 3 good.png out", 2, "unknown option '--size'"},
        {"--background 16 good.png out", 2, "colour number 0 to 15, not '16'"},
        {"--background blue good.png out", 2, "not 'blue'"},
        {"good.png out --background", 2, "--background needs"},
        {"good.png", 2, "one input and one output"},
        {"", 2, "one input and one output"},
        {"good.png good.png", 2, "the same file"},
        {"good.png ./GOOD.PNG", 2, "the same file"},
        {"sub/../good.png 'sub\\..\\good.png'", 2, "the same file"},
        {"good.png hard.png", 2, "the same file"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = Zrnicon(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_NE(result.errors.find(c.says), std::string::npos)
            << c.arguments << ": " << result.errors;
        // A refusal is exactly one line, with no second message from a later step.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << c.arguments;
        EXPECT_FALSE(home->Exists("out")) << c.arguments;
        EXPECT_FALSE(home->Exists("nowhere/out")) << c.arguments;
    }
    EXPECT_EQ(home->Read("good.png"), good);  // the same-file refusal did not touch it

    // An output that cannot be a file is refused and left as it was.
    std::filesystem::create_directory(home->path() + "/empty");
    // The directory is empty on purpose: an ordinary remove call deletes an empty directory but
    // fails on a full one, so only this kind would show a careless clean-up.
    EXPECT_EQ(Zrnicon("good.png empty").status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(home->path() + "/empty"));

    // Neither a device nor a FIFO is written or removed; the reader held
    // here keeps a mistaken open from waiting for one.
    ASSERT_EQ(mkfifo((home->path() + "/pipe").c_str(), 0666), 0);
    // Opening without blocking returns at once although nobody has the FIFO open for writing.
    const int reader = open((home->path() + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Zrnicon("good.png pipe").status, 1);
    char byte;
    // With no writer and no data, read returns 0; a single byte from the program would make it 1.
    EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing was written to the FIFO";
    close(reader);
    EXPECT_EQ(std::filesystem::status(home->path() + "/pipe").type(),
              std::filesystem::file_type::fifo);
    EXPECT_EQ(Zrnicon("good.png /dev/null").status, 1);
    // Still being a character device shows that no regular file was put in its place.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // Help takes precedence over the valid conversion next to it, and the word is not taken as a
    // file name.
    const ProgramResult help = Zrnicon("--help good.png out");
    EXPECT_EQ(help.status, 0);
    EXPECT_FALSE(home->Exists("out"));
    EXPECT_FALSE(home->Exists("--help"));
}

// Past a file-size limit the write fails as on a full disk: the old output
// stays as it was, rather than the program being killed with it emptied.
TEST_F(IconToolTest, AFileSizeLimitLeavesTheOldOutput) {
    home->Write("good.png",
                MakePng(31, 31, PNG_COLOR_TYPE_RGB, 8, [](int, int, int) { return 0; }));
    home->Write("out.icn", "old");
    // The limit is set in a child process, so it binds the child and the converter it starts,
    // while the test process can still write freely afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{200, 200};  // room for the message, not for the icon
        setrlimit(RLIMIT_FSIZE, &limit);
        // Leaves without running destructors or the rest of the test run, which belong to the
        // parent along with the home directory. An exit status has only 8 bits, hence the mask.
        _exit(Zrnicon("good.png out.icn").status & 0xFF);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(home->Read("out.icn"), "old");
    // Without the limit the same conversion replaces it.
    EXPECT_EQ(Zrnicon("good.png out.icn").status, 0);
    EXPECT_TRUE(LooksLikeIcon(home->Read("out.icn").value_or("")));
}

}  // namespace
}  // namespace zrn::test
