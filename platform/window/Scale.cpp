// SPDX-License-Identifier: MIT
// Nearest-pixel scaling of frame rectangles, whole multiples copied without division.
#include "platform/window/Scale.h"

#include <algorithm>
#include <cstring>

namespace zrn {

namespace {

// The first output offset whose frame position (offset * size / extent) reaches `position`.
int FirstOutput(int position, int size, int extent) {
    // Division rounded up, in 64 bits so that the product cannot overflow. With size 640 and
    // extent 1000, position 1 gives (1000 + 639) / 640 = 2: offset 1 still shows column 0 (640 /
    // 1000), offset 2 is the first to show column 1 (1280 / 1000).
    return static_cast<int>((static_cast<long long>(position) * extent + size - 1) / size);
}

uint32_t* Row(const OutputPixels& out, int y) {
    // The pitch counts bytes, so the step is made on a byte pointer before going back to 32-bit
    // words.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) +
                                       static_cast<ptrdiff_t>(y) * out.pitchBytes);
}

}  // namespace

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch count as empty, and the size never goes negative.
    if (right <= left || bottom <= top) return PixelRect{left, top, 0, 0};
    return PixelRect{left, top, right - left, bottom - top};
}

PixelRect OutputRectOf(const DirtyRect& source, const IndexFrame& frame, const PixelRect& picture) {
    if (frame.width <= 0 || frame.height <= 0) return {};
    // Both edges go through the same rounding, so neighbouring source rectangles meet in the
    // output without gap or overlap. When shrinking, a column may get no pixel at all: from 640 to
    // 320, columns 1 to 2 both map to offset 1, giving width 0.
    const int left =
        FirstOutput(std::clamp(source.left, 0, frame.width), frame.width, picture.width);
    const int right =
        FirstOutput(std::clamp(source.right, 0, frame.width), frame.width, picture.width);
    const int top =
        FirstOutput(std::clamp(source.top, 0, frame.height), frame.height, picture.height);
    const int bottom =
        FirstOutput(std::clamp(source.bottom, 0, frame.height), frame.height, picture.height);
    return PixelRect{picture.x + left, picture.y + top, std::max(0, right - left),
                     std::max(0, bottom - top)};
}

PixelRect FrameScaler::Scale(const IndexFrame& frame, const ArgbPalette& palette,
                             const DirtyRect& source, const PixelRect& picture,
                             const OutputPixels& out) {
    const PixelRect rect =
        Intersect(OutputRectOf(source, frame, picture), PixelRect{0, 0, out.width, out.height});
    // This also protects the divisions below, since a picture of zero width or height yields an
    // empty rectangle.
    if (rect.width == 0 || rect.height == 0) return rect;
    const int firstOffset = rect.x - picture.x;
    // Columns are worked out from the clipped rectangle rather than from source.left, so a picture
    // that begins left of the output starts at the column really seen there.
    const int firstColumn =
        static_cast<int>(static_cast<long long>(firstOffset) * frame.width / picture.width);
    const int lastColumn = static_cast<int>(static_cast<long long>(firstOffset + rect.width - 1) *
                                            frame.width / picture.width);
    const int columns = lastColumn - firstColumn + 1;
    row_.resize(static_cast<size_t>(columns));
    // A whole multiple, not cut by the output's edge, repeats each pixel.
    int scale = picture.width % frame.width == 0 ? picture.width / frame.width : 0;
    // The repeating loops need each column present in full. At scale 2 with picture.x = -1, the
    // first visible offset is 1, halfway through column 0, so the general path takes over.
    if (scale > 0 && (firstOffset % scale != 0 || rect.width != columns * scale)) scale = 0;

    int previousRow = -1;
    uint32_t* previous = nullptr;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const int frameRow =
            static_cast<int>(static_cast<long long>(y - picture.y) * frame.height / picture.height);
        uint32_t* line = Row(out, y) + rect.x;
        // Frame rows never decrease as y grows, so comparing with the last one is enough to find
        // repeats.
        if (frameRow == previousRow) {
            // Rows that show the same frame row are copies of the first.
            std::memcpy(line, previous, static_cast<size_t>(rect.width) * sizeof(uint32_t));
            continue;
        }
        // Only the visible span of this one row is converted, so the cost follows the changed
        // area.
        ConvertFrame(frame.indices + static_cast<size_t>(frameRow) * frame.width + firstColumn,
                     columns, 1, palette, row_.data(), columns * 4);
        if (scale == 1) {
            std::memcpy(line, row_.data(), static_cast<size_t>(columns) * sizeof(uint32_t));
        } else if (scale == 2) {
            for (int i = 0; i < columns; ++i) line[2 * i] = line[2 * i + 1] = row_[i];
        } else if (scale > 2) {
            uint32_t* o = line;
            for (int i = 0; i < columns; ++i)
                for (int k = 0; k < scale; ++k) *o++ = row_[i];
        } else {
            // Any other width: step through the frame's columns without dividing.
            const long long step = frame.width;
            // The remainder of the division that gave firstColumn. For a 640-wide frame in a
            // 1000-wide picture, offset 1 starts at column 0 with rest 640; adding 640 makes 1280,
            // so the next pixel moves to column 1 with rest 280, just as 2 * 640 / 1000 gives 1.
            long long rest = static_cast<long long>(firstOffset) * frame.width -
                             static_cast<long long>(firstColumn) * picture.width;
            int column = 0;
            for (int x = 0; x < rect.width; ++x) {
                line[x] = row_[static_cast<size_t>(column)];
                rest += step;
                // A loop rather than a single test, because a shrunken picture can skip several
                // columns per pixel.
                while (rest >= picture.width) {
                    rest -= picture.width;
                    ++column;
                }
            }
        }
        previousRow = frameRow;
        previous = line;
    }
    return rect;
}

void OverlayArrow(const CursorImage& image, const PixelRect& arrow, const PixelRect& clip,
                  const OutputPixels& out) {
    // An empty arrow would divide by zero below.
    if (arrow.width <= 0 || arrow.height <= 0) return;
    const PixelRect shown =
        Intersect(Intersect(arrow, clip), PixelRect{0, 0, out.width, out.height});
    for (int y = shown.y; y < shown.y + shown.height; ++y) {
        // Measured from the arrow's own corner, not the clipped one, so a cut arrow keeps its
        // proportions and loses only the hidden part.
        const int imageRow = (y - arrow.y) * image.height / arrow.height;
        const uint32_t* from = image.argb.data() + static_cast<size_t>(imageRow) * image.width;
        uint32_t* line = Row(out, y);
        for (int x = shown.x; x < shown.x + shown.width; ++x) {
            const uint32_t pixel = from[(x - arrow.x) * image.width / arrow.width];
            // Zero alpha leaves the picture as it is; every other pixel replaces it whole, without
            // blending.
            if (pixel >> 24) line[x] = pixel;
        }
    }
}

}  // namespace zrn
