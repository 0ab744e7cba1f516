// SPDX-License-Identifier: MIT
// Screenshots: the screen as it stands, as an 8-bit paletted PNG.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace zrn {

class Platform;

// Graphics mode: 640x480 of palette indices; text mode: 720x400 of 9x16
// cells. Neither cursor is drawn. False when the file cannot be written, as
// for a name holding code 0.
bool WriteScreenshot(const Platform& platform, const std::string& hostPath);

// `height` packed rows of `width` palette indices as an 8-bit paletted PNG,
// each 6-bit register level written as 8 bits. Each build links one encoder:
// libpng for the programs, a self-contained one for the page.
bool WritePalettedPng(const std::string& hostPath, const std::vector<uint8_t>& pixels, int width,
                      int height, const std::array<Rgb6, 16>& colours);

}  // namespace zrn
