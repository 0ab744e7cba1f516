// Screenshots as 8-bit paletted PNG files, palette indices as pixel values.
#include "platform/Screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/Font.h"
#include "platform/Platform.h"

namespace zrn {

namespace {

// Turns the current screen into one byte of palette index per pixel and writes that as a PNG.
// WriteScreenshot picks the source by screen mode: RenderText draws the text cells with the
// adapter font and sets the picture size, while graphics pixels are copied as they are. WritePng
// then stores either picture with the 16 colours of the graphics palette.
constexpr int kCellWidthPx = 9;
constexpr int kCellHeightPx = 16;

// The text screen as the adapter shows it: 9-pixel cells, the ninth column
// repeating the eighth for the line-drawing codes 192 to 223.
std::vector<uint8_t> RenderText(const TextScreen& text, int& width, int& height) {
    width = kTextColumns * kCellWidthPx;
    height = kTextRows * kCellHeightPx;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    const uint8_t* font = AdapterFont();
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const TextCell& cell = text.Cell(row, column);
            // The low four bits are the foreground and the next three the background: attribute 23
            // is colour 7 on 1. Bit 7 is ignored.
            const uint8_t fg = cell.attribute & 15, bg = (cell.attribute >> 4) & 7;
            for (int r = 0; r < kCellHeightPx; ++r) {
                // The font holds 16 bytes per character, one per pixel row: row 3 of character 65
                // is byte 1043. The highest bit is the leftmost pixel.
                const uint8_t bits = font[cell.character * 16 + r];
                uint8_t* out = &pixels[static_cast<size_t>((row - 1) * kCellHeightPx + r) * width +
                                       (column - 1) * kCellWidthPx];
                for (int k = 0; k < 8; ++k) out[k] = (bits & (0x80 >> k)) ? fg : bg;
                const bool repeat = cell.character >= 192 && cell.character <= 223;
                out[8] = (repeat && (bits & 1)) ? fg : bg;
            }
        }
    }
    return pixels;
}

}  // namespace

namespace {

bool WritePng(const std::string& hostPath, const std::vector<uint8_t>& pixels, const int width,
              const int height, const std::array<Rgb6, 16>& colours) {
    std::FILE* out = std::fopen(hostPath.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in a later call by jumping back to this setjmp, which then returns
    // non-zero, so those failures share this cleanup. A file already begun stays on disk.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb6& c = colours[static_cast<size_t>(i)];
        // Scales 0..63 to 0..255, rounding to the nearest: 63 gives 255 and 32 gives 130.
        palette[i] = png_color{static_cast<png_byte>((c.red * 255 + 31) / 63),
                               static_cast<png_byte>((c.green * 255 + 31) / 63),
                               static_cast<png_byte>((c.blue * 255 + 31) / 63)};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &pixels[static_cast<size_t>(y) * width]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only at the close, so a full disk can first show here.
    return std::fclose(out) == 0;
}

}  // namespace

bool WriteScreenshot(const Platform& platform, const std::string& hostPath) {
    int width = kScreenWidthPx, height = kScreenHeightPx;
    std::vector<uint8_t> pixels;
    if (platform.mode == ScreenMode::Text) {
        pixels = RenderText(platform.text, width, height);
    } else {
        pixels.assign(platform.graphics.Pixels(), platform.graphics.Pixels() + width * height);
    }
    // Text pictures use the graphics palette too, which OpenText resets on its mode switch.
    return WritePng(hostPath, pixels, width, height, platform.graphics.Palette());
}

}  // namespace zrn
