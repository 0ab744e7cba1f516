// SPDX-License-Identifier: MIT
// Icons for the page's editor: shown as pictures and made from a picture's pixels, by the shell's
// and the icon tool's code.
#include <emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "icontool/IconPixels.h"
#include "ui/IconFile.h"

namespace {
std::vector<uint8_t> result;
}

// The icon file's picture: width, height (32-bit each) and RGBA pixels, in
// the standard screen colours; null for a file the screen would not put.
// Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* zrn_icon_picture(const char* bytes, int length) {
    using namespace zrn;
    const DecodedIcon icon = DecodeIcon(std::string_view(bytes, static_cast<size_t>(length)));
    if (icon.problem) return nullptr;
    const auto colours = ScreenColours();
    const int32_t size[2] = {icon.image.width, icon.image.height};
    result.assign(sizeof size + icon.image.pixels.size() * 4, 0);
    std::memcpy(result.data(), size, sizeof size);
    uint8_t* out = result.data() + sizeof size;
    for (const uint8_t index : icon.image.pixels) {
        const auto& colour = colours[index & 15];
        *out++ = colour[0];
        *out++ = colour[1];
        *out++ = colour[2];
        *out++ = 255;
    }
    return result.data();
}

// The icon file for `width` x `height` RGBA pixels, fitted into 31 by 31 as
// `zrnicon --fit` does (the background white): its length (32-bit) and bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* zrn_icon_from_pixels(const uint8_t* rgba, int width,
                                                                    int height) {
    using namespace zrn;
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    std::memcpy(image.pixels.data(), rgba, image.pixels.size() * 4);
    IconOptions options;
    options.fit = width != kIconSizePx || height != kIconSizePx;
    const std::string file = EncodeIcon(IconFromRgba(image, options));
    const int32_t size = static_cast<int32_t>(file.size());
    result.assign(sizeof size + file.size(), 0);
    std::memcpy(result.data(), &size, sizeof size);
    std::memcpy(result.data() + sizeof size, file.data(), file.size());
    return result.data();
}
