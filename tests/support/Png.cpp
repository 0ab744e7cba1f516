// SPDX-License-Identifier: MIT
// Test support: reading paletted PNG screenshots with libpng.
#include "tests/support/Png.h"

#include <png.h>

#include <cstdio>

namespace zrn::test {

// libpng reports errors by longjmp, which runs no destructors. The image therefore lives on the
// heap behind a pointer that does not change after setjmp, and the error branch can delete it.
std::optional<PalettedImage> ReadPalettedPng(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PalettedImage* image = new PalettedImage;
    // setjmp returns 0 on the first pass. A later libpng error comes back here with another value
    // and shares the clean-up with a failed creation.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        delete image;
        return std::nullopt;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    // Only one byte per pixel fits the row reads below; png_error jumps to the clean-up above.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8)
        png_error(png, "not an 8-bit paletted image");
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    // The colours belong to libpng's structures, so they are copied before those are destroyed.
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i)
        image->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    image->pixels.resize(static_cast<size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
        png_read_row(png, &image->pixels[static_cast<size_t>(y) * image->width], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    PalettedImage result = std::move(*image);
    delete image;
    return result;
}

}  // namespace zrn::test
