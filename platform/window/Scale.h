// SPDX-License-Identifier: MIT
// Scaling parts of a frame of palette indices into the window's 32-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DirtyRegion.h"
#include "platform/picture/Cursor.h"
#include "platform/picture/FrameConvert.h"
#include "platform/window/Viewport.h"

namespace zrn {

// Pixels of the window, 0xAARRGGBB (or XRGB) words, rows `pitchBytes` apart.
struct OutputPixels {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitchBytes = 0;
};

// A frame of palette indices, `width` per row.
struct IndexFrame {
    const uint8_t* indices = nullptr;
    int width = 0, height = 0;
};

// The output pixels showing the frame's `source` rectangle when the frame
// fills `picture`: output pixel x shows frame column (x - picture.x) *
// width / picture.width, as the pointer maps back (ScreenPointAt).
PixelRect OutputRectOf(const DirtyRect& source, const IndexFrame& frame, const PixelRect& picture);

// Scales what the frame holds in `source` into the output at its place;
// only output pixels inside `OutputRectOf(source)` are written. Returns
// that rectangle.
class FrameScaler {
public:
    PixelRect Scale(const IndexFrame& frame, const ArgbPalette& palette, const DirtyRect& source,
                    const PixelRect& picture, const OutputPixels& out);

private:
    std::vector<uint32_t> row_;  // one source row's span as 32-bit pixels
};

// Lays the arrow, stretched over `arrow` (output pixels), on the output
// wherever it falls inside `clip`; its see-through pixels leave the picture.
void OverlayArrow(const CursorImage& image, const PixelRect& arrow, const PixelRect& clip,
                  const OutputPixels& out);

// Intersection of two rectangles (empty: width or height 0).
PixelRect Intersect(const PixelRect& a, const PixelRect& b);

}  // namespace zrn
