// SPDX-License-Identifier: MIT
// Turning palette indices into the window's 32-bit pixels.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Graphics.h"

namespace zrn {

// A 6-bit colour register value as 8 bits, rounded to the nearest level.
constexpr uint8_t Level8(uint8_t level6) { return static_cast<uint8_t>((level6 * 255 + 31) / 63); }

// The 16 colours as 0xAARRGGBB words, alpha opaque.
using ArgbPalette = std::array<uint32_t, 16>;
ArgbPalette ToArgb(const std::array<Rgb6, 16>& palette);

// Converts `height` rows of `width` indices (0..15, packed rows) into ARGB8888
// rows `pitchBytes` apart. Indices above 15 are taken modulo 16.
void ConvertFrame(const uint8_t* indices, int width, int height, const ArgbPalette& palette,
                  void* out, int pitchBytes);

}  // namespace zrn
