// SPDX-License-Identifier: MIT
// The paletted PNG encoder of the programs, over libpng.
#include <png.h>

#include <cstdio>

#include "platform/picture/FrameConvert.h"
#include "platform/picture/Screenshot.h"

namespace zrn {

bool WritePalettedPng(const std::string& hostPath, const std::vector<uint8_t>& pixels,
                      const int width, const int height, const std::array<Rgb6, 16>& colours) {
    std::FILE* out = std::fopen(hostPath.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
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
        palette[i] = png_color{Level8(c.red), Level8(c.green), Level8(c.blue)};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &pixels[static_cast<size_t>(y) * width]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

}  // namespace zrn
