// SPDX-License-Identifier: MIT
// Test support: reading the harness's paletted PNG screenshots back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrn::test {

struct PalettedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;                  // palette indices, row-major
    std::vector<std::array<uint8_t, 3>> palette;  // 8-bit red, green, blue
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Nothing when the file is missing or not an 8-bit paletted PNG.
std::optional<PalettedImage> ReadPalettedPng(const std::string& path);

}  // namespace zrn::test
