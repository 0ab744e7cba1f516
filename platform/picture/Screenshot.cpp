// SPDX-License-Identifier: MIT
// Screenshots as 8-bit paletted PNG files, palette indices as pixel values.
#include "platform/picture/Screenshot.h"

#include <vector>

#include "platform/Platform.h"
#include "platform/picture/TextRender.h"

namespace zrn {

bool WriteScreenshot(const Platform& platform, const std::string& hostPath) {
    // A name with code 0 in it names no file: the host would take it only
    // up to that byte, and write another file.
    if (hostPath.find('\0') != std::string::npos) return false;
    int width = kScreenWidthPx, height = kScreenHeightPx;
    std::vector<uint8_t> pixels;
    if (platform.mode == ScreenMode::Text) {
        width = kTextWidthPx;
        height = kTextHeightPx;
        pixels.resize(static_cast<size_t>(width) * height);
        RenderTextScreen(platform.text, pixels.data());
    } else {
        pixels.assign(platform.graphics.Pixels(), platform.graphics.Pixels() + width * height);
    }
    return WritePalettedPng(hostPath, pixels, width, height, platform.graphics.Palette());
}

}  // namespace zrn
