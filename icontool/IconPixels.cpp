// SPDX-License-Identifier: MIT
// Pixels to icons: the nearest screen colours, transparency and fitting to 31 by 31.
#include "icontool/IconPixels.h"

#include <algorithm>

#include "platform/Graphics.h"
#include "platform/picture/FrameConvert.h"

namespace zrn {

// Reduces RGBA pictures to screen colour numbers. IconFromRgba leads the way: it scales through
// FitToIcon when asked, where AverageBox blends the source pixels under each output pixel, then
// sends every pixel through IconColour, which picks the background or asks NearestColour.
// NearestColour measures against the table that ScreenColours makes from the standard palette, and
// keeps its own copy from the first call on.
std::array<std::array<uint8_t, 3>, 16> ScreenColours() {
    std::array<std::array<uint8_t, 3>, 16> colours{};
    for (size_t i = 0; i < 16; ++i) {
        const Rgb6& c = StandardPalette()[i];
        colours[i] = {Level8(c.red), Level8(c.green), Level8(c.blue)};
    }
    return colours;
}

namespace {

uint8_t IconColour(const Rgba& pixel, const IconOptions& options) {
    // Alpha 127 gives the background and 128 the pixel's own colour; what transparency is left is
    // dropped, not blended.
    if (pixel.alpha < 128) return static_cast<uint8_t>(options.background);
    return NearestColour(pixel.red, pixel.green, pixel.blue);
}

// The source pixels under output pixel (x, y) of a scaled copy, averaged with
// their transparency weighing in, so that a transparent pixel lends no colour.
Rgba AverageBox(const RgbaImage& source, int x0, int x1, int y0, int y1) {
    uint64_t red = 0, green = 0, blue = 0, alpha = 0, count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba& p = source.At(x, y);
            red += static_cast<uint64_t>(p.red) * p.alpha;
            green += static_cast<uint64_t>(p.green) * p.alpha;
            blue += static_cast<uint64_t>(p.blue) * p.alpha;
            alpha += p.alpha;
            ++count;
        }
    Rgba average;
    // The box must hold at least one pixel, or count is 0 here. One opaque pixel beside one clear
    // one gives (255 + 1) / 2 = 128, which IconColour still counts as opaque.
    average.alpha = static_cast<uint8_t>((alpha + count / 2) / count);
    // A wholly transparent box has no weight to divide by, so its colour stays 0.
    if (alpha > 0) {
        average.red = static_cast<uint8_t>((red + alpha / 2) / alpha);
        average.green = static_cast<uint8_t>((green + alpha / 2) / alpha);
        average.blue = static_cast<uint8_t>((blue + alpha / 2) / alpha);
    }
    return average;
}

}  // namespace

RgbaImage FitToIcon(const RgbaImage& source) {
    const int longest = std::max(source.width, source.height);
    // The longer side becomes 31 and the other is rounded: 100 by 50 gives 31 by 16, placed 7 rows
    // down. A 1000 by 1 strip would round to height 0, hence the minimum of 1. Neither side may be
    // 0 in the source.
    const int width = std::max(1, (source.width * kIconSizePx + longest / 2) / longest);
    const int height = std::max(1, (source.height * kIconSizePx + longest / 2) / longest);
    const int left = (kIconSizePx - width) / 2, top = (kIconSizePx - height) / 2;
    RgbaImage fitted;
    fitted.width = fitted.height = kIconSizePx;
    fitted.pixels.assign(static_cast<size_t>(kIconSizePx) * kIconSizePx, Rgba{});
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.height / height;
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            // When enlarging, both ends can fall on the same source pixel: from 10 wide to 31, x =
            // 0 gives 0 and 0. The minimum of one pixel keeps AverageBox from dividing by zero.
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            fitted.pixels[static_cast<size_t>(top + y) * kIconSizePx + left + x] =
                AverageBox(source, x0, x1, y0, y1);
        }
    }
    return fitted;
}

uint8_t NearestColour(uint8_t red, uint8_t green, uint8_t blue) {
    static const auto colours = ScreenColours();
    uint8_t nearest = 0;
    int best = -1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int dr = red - colours[i][0], dg = green - colours[i][1], db = blue - colours[i][2];
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so an equal distance leaves the earlier number in place.
        if (best < 0 || distance < best) {
            best = distance;
            nearest = static_cast<uint8_t>(i);
        }
    }
    return nearest;
}

IconImage IconFromRgba(const RgbaImage& image, const IconOptions& options) {
    const RgbaImage fitted = options.fit ? FitToIcon(image) : RgbaImage{};
    // Without fitting, this refers to the caller's image, so no pixels are copied.
    const RgbaImage& source = options.fit ? fitted : image;
    IconImage icon;
    icon.width = source.width;
    icon.height = source.height;
    icon.pixels.resize(source.pixels.size());
    for (size_t i = 0; i < source.pixels.size(); ++i)
        icon.pixels[i] = IconColour(source.pixels[i], options);
    return icon;
}

}  // namespace zrn
