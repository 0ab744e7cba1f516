// SPDX-License-Identifier: MIT
// The mouse cursor: the classic arrow, as an image laid over the picture.
#pragma once

#include <cstdint>
#include <vector>

namespace zrn {

struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;      // the pixel that points, from the top left
    std::vector<uint32_t> argb;  // 0xAARRGGBB, row-major; alpha 0 where the picture shows
};

// Black outline, white inside, its tip the hot spot, in screen pixels of the
// 640x480 graphics screen.
const CursorImage& ArrowCursor();

}  // namespace zrn
