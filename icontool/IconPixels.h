// SPDX-License-Identifier: MIT
// Pixels to icons: the nearest screen colours, transparency and fitting to 31 by 31, without any
// PNG reader.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "icontool/IconConvert.h"
#include "ui/IconFile.h"

namespace zrn {

struct Rgba {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The 16 screen colours as 8-bit red, green and blue.
std::array<std::array<uint8_t, 3>, 16> ScreenColours();

// The image scaled to fit 31 by 31 with its proportions kept, centred on
// fully transparent pixels.
RgbaImage FitToIcon(const RgbaImage& source);

// The icon of an image: fitted first when `options.fit` says so (otherwise
// the image is taken at its size), each pixel the nearest screen colour or,
// more than half transparent, the background.
IconImage IconFromRgba(const RgbaImage& image, const IconOptions& options);

}  // namespace zrn
