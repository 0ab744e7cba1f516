// SPDX-License-Identifier: MIT
// The window's own icon, the desktop icon's pixels made at build time (tools/desktop-icons.cpp).
#pragma once

#include <cstdint>

namespace zrn {

// kWindowIconSizePx squared opaque ARGB words, row by row from the top.
extern const int kWindowIconSizePx;
extern const uint32_t kWindowIconArgb[];

}  // namespace zrn
