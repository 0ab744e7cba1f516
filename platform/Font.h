// SPDX-License-Identifier: MIT
// The adapter's 8x16 font: 256 glyphs of 16 rows, code page 437 order.
#pragma once

#include <cstdint>

namespace zrn {

// Glyph of code c starts at byte c * 16; bit 7 of a row byte is the leftmost pixel.
const uint8_t* AdapterFont();

}  // namespace zrn
