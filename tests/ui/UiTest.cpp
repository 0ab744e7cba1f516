// SPDX-License-Identifier: MIT
// Test support for the ui tests: screen set-up, table helpers, golden images.
#include "tests/ui/UiTest.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/picture/Screenshot.h"
#include "ui/Geometry.h"

namespace zrn::test {

// Gives a ui test its screen, its input data and its checks. SetUp opens the graphics and fills
// the screen with one colour; Window and Control then only write the tables, so the test calls the
// painting code itself. Results are read back from the screen's pixels by Row, BoxIs and
// OutsideIs, or compared whole by ExpectGolden, which loads its reference through ReadIndexedPng.
// BlockImageFile builds image bytes in memory and touches neither the screen nor the tables.
IndexedImage ReadIndexedPng(const std::string& hostPath) {
    IndexedImage image;
    // Closed on every way out, the error jump included.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(hostPath.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return image;
    std::FILE* const in = file.get();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a read error by jumping back to this setjmp, which then returns non-zero.
    // Both pointers are set before it and not changed until the destroy call, which accepts null,
    // so one branch serves failed creation and a broken file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return IndexedImage{};
    }
    png_init_io(png, in);
    // The identity transform keeps palette indices as stored instead of expanding them to RGB. The
    // rows belong to info, so they are copied before the destroy call below.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
        image.width = static_cast<int>(png_get_image_width(png, info));
        image.height = static_cast<int>(png_get_image_height(png, info));
        png_bytepp rows = png_get_rows(png, info);
        for (int y = 0; y < image.height; ++y)
            image.pixels.insert(image.pixels.end(), rows[y], rows[y] + image.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::string BlockImageFile(int width, int height, const std::function<int(int, int)>& colour) {
    auto word = [](std::string& out, int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    std::string data;
    word(data, width);
    word(data, height);
    const int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 4; ++plane)
            for (int byte = 0; byte < rowBytes; ++byte) {
                int bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    // The leftmost pixel is the top bit. Colour 5 sets its bit in planes 0 and 2;
                    // padding past the width stays 0 and colour is not called for it.
                    if (x < width && (colour(x, y) >> plane) & 1) bits |= 0x80 >> bit;
                }
                data += static_cast<char>(bits);
            }
    std::string file = "\xFD";
    word(file, 0x1234);  // where it was saved from: ignored
    word(file, 0x5678);
    // Counts the two size words too: 10 x 2 gives 4 + 2 * 4 * 2 = 20. Only 16 bits are written, so
    // the data must stay below 65536 bytes.
    word(file, static_cast<int>(data.size()));
    return file + data;
}

void UiTest::SetUp() {
    HeadlessTest::SetUp();
    backend->endWhenInputRunsOut = false;  // painting polls the retrace
    ASSERT_TRUE(Sys().OpenGraphics());
    Shell().desktopColour = kDesktop;
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        Shell().slots[static_cast<size_t>(slot)].FileName = FixedWidth("", kFileNameWidth);
    Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
    ShowCursor();
}

// Does not change activeSlot, on which ControlRect depends, so the test selects the active window
// itself.
ScriptSlot& UiTest::Window(int slot, int left, int top, int width, int height,
                           const std::string& title, int zOrder) {
    ScriptSlot& s = Shell().slots[static_cast<size_t>(slot)];
    s.FileName = FixedWidth("SCRIPTS\\W" + std::to_string(slot) + ".ZSF", kFileNameWidth);
    s.Left = static_cast<int16_t>(left);
    s.Top = static_cast<int16_t>(top);
    s.Width = static_cast<int16_t>(width);
    s.Height = static_cast<int16_t>(height);
    s.Title = FixedWidth(title, kTitleWidth);
    s.ZOrder = static_cast<int16_t>(zOrder);
    return s;
}

// Left and Top count from the corner of the client area. Fields without a parameter, such as
// State, keep their value.
ControlRecord& UiTest::Control(int number, int16_t kind, int left, int top, int width, int height,
                               const std::string& text) {
    ControlRecord& c = Shell().controls[static_cast<size_t>(number)];
    c.Kind = kind;
    c.Left = static_cast<int16_t>(left);
    c.Top = static_cast<int16_t>(top);
    c.Width = static_cast<int16_t>(width);
    c.Height = static_cast<int16_t>(height);
    Shell().controlText[static_cast<size_t>(number)] = text;
    return c;
}

int UiTest::ControlX(int number) const { return ControlRect(number).x1; }
int UiTest::ControlY(int number) const { return ControlRect(number).y1; }

std::string UiTest::Row(int x1, int x2, int y, int blank) const {
    static const char kDigits[] = "0123456789abcdef";
    std::string row;
    for (int x = x1; x <= x2; ++x) {
        const int p = Pixel(x, y);
        // Pixels 9, 9, 0, 15 with blank 9 read "..0f". A colour other than blank must be 0 to 15
        // to stay inside kDigits.
        row += (p == blank) ? '.' : kDigits[p];
    }
    return row;
}

bool UiTest::BoxIs(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Pixel(x, y) != colour) return false;
    return true;
}

bool UiTest::OutsideIs(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = 0; y < kScreenHeightPx; ++y)
        for (int x = 0; x < kScreenWidthPx; ++x)
            if ((x < x1 || x > x2 || y < y1 || y > y2) && Pixel(x, y) != colour) return false;
    return true;
}

void UiTest::ExpectGolden(const std::string& name) const {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(ZRN_SOURCE_DIR) / "tests" / "ui" / "golden";
    const std::string reference = (dir / (name + ".png")).string();
    const std::string actual = (dir / (name + "-actual.png")).string();
    if (!fs::exists(reference)) {
        const char* update = std::getenv("ZRN_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(WriteScreenshot(Sys(), reference));
            ADD_FAILURE() << "new reference written, look at it before committing: " << reference;
        } else {
            ADD_FAILURE() << "missing reference " << reference
                          << " (ZRN_UPDATE_GOLDEN=1 writes it)";
        }
        return;
    }
    const IndexedImage expected = ReadIndexedPng(reference);
    // An unreadable reference comes back as 0 x 0 and stops here. The two size checks also bound
    // the loop below to the screen's pixels.
    ASSERT_EQ(expected.width, kScreenWidthPx) << "unreadable reference " << reference;
    ASSERT_EQ(expected.height, kScreenHeightPx);
    const uint8_t* pixels = Sys().graphics.Pixels();
    size_t differing = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i)
        differing += expected.pixels[i] != pixels[i];
    if (differing == 0) {
        // Drops the picture left by an earlier mismatch; remove does not fail when there is none.
        fs::remove(actual);
        return;
    }
    WriteScreenshot(Sys(), actual);
    ADD_FAILURE() << differing << " pixels differ from " << reference << "; see " << actual;
}

}  // namespace zrn::test
