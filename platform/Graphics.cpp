// SPDX-License-Identifier: MIT
// Drawing primitives of the graphics screen.
#include "platform/Graphics.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CpuFeatures.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZRN_ROW_FILL_AVX2 1
#endif

namespace zrn {

namespace {

#ifdef ZRN_ROW_FILL_AVX2
// A window's rows are a few hundred bytes each. The C library's memset ends
// such a row with four unaligned 32-byte stores, most of them across a cache
// line; aligned stores between one unaligned store at each end fill the rows
// of a desktop repaint about an eighth faster. Rows of at least 32 bytes only.
__attribute__((target("avx2"))) void FillRowsAvx2(uint8_t* row, size_t width, size_t rows,
                                                  uint8_t colour) {
    const __m256i value = _mm256_set1_epi8(static_cast<char>(colour));
    for (size_t r = 0; r < rows; ++r, row += kScreenWidthPx) {
        uint8_t* const end = row + width;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), value);
        uint8_t* block = row + (32 - (reinterpret_cast<uintptr_t>(row) & 31));
        for (; block + 32 <= end; block += 32)
            _mm256_store_si256(reinterpret_cast<__m256i*>(block), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), value);
    }
}

#endif

// `rows` rows of `width` pixels from `row` down, one screen row apart.
void FillRows(uint8_t* row, size_t width, size_t rows, uint8_t colour) {
#ifdef ZRN_ROW_FILL_AVX2
    if (width >= 32 && CpuHasAvx2()) {
        FillRowsAvx2(row, width, rows, colour);
        return;
    }
#endif
    for (size_t r = 0; r < rows; ++r, row += kScreenWidthPx) std::memset(row, colour, width);
}

}  // namespace

const std::array<Rgb6, 16>& StandardPalette() {
    // clang-format off: a table, a row a line
    static const std::array<Rgb6, 16> palette = {{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
    // clang-format on
    return palette;
}

GraphicsScreen::GraphicsScreen() { Reset(); }

void GraphicsScreen::Reset() {
    pixels_.fill(0);
    palette_ = StandardPalette();
    clip_ = ClipRect{};
    changed.AddAll();
    dirty = true;
}

void GraphicsScreen::SetPixel(int x, int y, int colour) {
    if (!InClip(x, y)) return;
    pixels_[static_cast<size_t>(y) * kScreenWidthPx + x] = static_cast<uint8_t>(colour & 15);
    ++pixelsWritten;
    Touch(x, y, x, y);
}

uint8_t GraphicsScreen::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenWidthPx || y >= kScreenHeightPx) return 0;
    return pixels_[static_cast<size_t>(y) * kScreenWidthPx + x];
}

void GraphicsScreen::HLine(int x1, int x2, int y, uint8_t colour) {
    if (y < clip_.top || y > clip_.bottom) return;
    x1 = std::max(x1, clip_.left);
    x2 = std::min(x2, clip_.right);
    if (x1 > x2) return;
    uint8_t* row = pixels_.data() + static_cast<size_t>(y) * kScreenWidthPx;
    std::fill(row + x1, row + x2 + 1, colour);
    pixelsWritten += static_cast<uint64_t>(x2 - x1 + 1);
    Touch(x1, y, x2, y);
}

void GraphicsScreen::FillBox(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, clip_.left);
    x2 = std::min(x2, clip_.right);
    y1 = std::max(y1, clip_.top);
    y2 = std::min(y2, clip_.bottom);
    if (x1 > x2 || y1 > y2) return;
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    const size_t width = static_cast<size_t>(x2 - x1 + 1), rows = static_cast<size_t>(y2 - y1 + 1);
    uint8_t* row = pixels_.data() + static_cast<size_t>(y1) * kScreenWidthPx + x1;
    if (width == kScreenWidthPx) {
        std::memset(row, c, width * rows);  // whole rows are one block
    } else {
        FillRows(row, width, rows, c);
    }
    pixelsWritten += width * rows;
    Touch(x1, y1, x2, y2);
}

namespace {
// Steps a line from (x1,y1) to (x2,y2) with Bresenham, calling plot for
// each pixel with its index along the line; returns the pixel count.
template <typename Plot>
int WalkLine(int x1, int y1, int x2, int y2, int start, Plot plot) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int index = start;
    for (;;) {
        plot(x1, y1, index++);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    return index - start;
}
}  // namespace

void GraphicsScreen::Run(int x, int y, int dx, int dy, long long count, uint8_t colour,
                         uint16_t mask, long long k0) {
    if (count <= 0 || mask == 0) return;
    // The pixels j = first..last of the run that fall inside the clip.
    long long first = 0, last = count - 1;
    auto limit = [&](long long start, int step, int low, int high) {
        if (step == 0) {
            if (start < low || start > high) last = -1;
            return;
        }
        const long long a = (step > 0) ? low - start : start - high;
        const long long b = (step > 0) ? high - start : start - low;
        first = std::max(first, a);
        last = std::min(last, b);
    };
    limit(x, dx, clip_.left, clip_.right);
    limit(y, dy, clip_.top, clip_.bottom);
    if (first > last) return;
    const long long stride = static_cast<long long>(dy) * kScreenWidthPx + dx;
    uint8_t* p =
        pixels_.data() + (static_cast<long long>(y) + dy * first) * kScreenWidthPx + x + dx * first;
    // A local count: stores through p could alias the member and stall the loop.
    uint64_t painted = 0;
    if (mask == 0xFFFF) {
        const long long n = last - first + 1;
        if (dy == 0) {
            FillRows(dx > 0 ? p : p - (n - 1), static_cast<size_t>(n), 1, colour);
        } else {
            for (long long j = 0; j < n; ++j, p += stride) *p = colour;
        }
        painted = static_cast<uint64_t>(n);
    } else {
        for (long long j = first; j <= last; ++j, p += stride) {
            const bool ink = (mask >> (15 - ((k0 + j) & 15))) & 1;
            if (ink) *p = colour;
            painted += ink;
        }
    }
    pixelsWritten += painted;
    const int xFirst = x + dx * static_cast<int>(first), xLast = x + dx * static_cast<int>(last);
    const int yFirst = y + dy * static_cast<int>(first), yLast = y + dy * static_cast<int>(last);
    Touch(std::min(xFirst, xLast), std::min(yFirst, yLast), std::max(xFirst, xLast),
          std::max(yFirst, yLast));
}

void GraphicsScreen::Line(int x1, int y1, int x2, int y2, int colour, uint16_t mask) {
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    if (mask == 0) return;
    // Straight lines, most of what the shell draws, run without Bresenham.
    const long long width = std::abs(static_cast<long long>(x2) - x1);
    const long long height = std::abs(static_cast<long long>(y2) - y1);
    if (y1 == y2) {
        Run(x1, y1, x1 <= x2 ? 1 : -1, 0, width + 1, c, mask, 0);
        return;
    }
    if (x1 == x2) {
        Run(x1, y1, 0, y1 <= y2 ? 1 : -1, height + 1, c, mask, 0);
        return;
    }
    // Lines that cannot touch the clip cost nothing.
    if (std::max(x1, x2) < clip_.left || std::min(x1, x2) > clip_.right ||
        std::max(y1, y2) < clip_.top || std::min(y1, y2) > clip_.bottom)
        return;
    WalkLine(x1, y1, x2, y2, 0, [&](int x, int y, int k) {
        if (mask & (0x8000u >> (k & 15))) SetPixel(x, y, c);
    });
}

void GraphicsScreen::Outline(int x1, int y1, int x2, int y2, int colour, uint16_t mask) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    // One running pattern around the box, each corner painted once.
    const long long width = static_cast<long long>(x2) - x1;
    const long long height = static_cast<long long>(y2) - y1;
    long long k = 0;
    Run(x1, y1, 1, 0, width + 1, c, mask, k);
    k += width + 1;
    if (height > 0) {
        Run(x2, y1 + 1, 0, 1, height, c, mask, k);
        k += height;
    }
    if (height > 0 && width > 0) {
        Run(x2 - 1, y2, -1, 0, width, c, mask, k);
        k += width;
    }
    if (height > 1 && width > 0) Run(x1, y2 - 1, 0, -1, height - 1, c, mask, k);
}

void GraphicsScreen::GlyphRow(int x, int y, uint8_t bits, int colour) {
    const ClipRect& clip = clip_;
    if (bits == 0 || y < clip.top || y > clip.bottom) return;
    unsigned ink = bits;
    // A row wholly inside the clip, as nearly every row is, needs no cutting.
    if (x < clip.left || x > clip.right - 7) {
        // The clip cuts the row's bits instead of its pixels; wide so that a
        // row far off the screen cannot overflow.
        const long long cutLeft = clip.left - static_cast<long long>(x);
        const long long cutRight = static_cast<long long>(x) + 7 - clip.right;
        if (cutLeft > 0) ink = cutLeft >= 8 ? 0 : ink & (0xFFu >> cutLeft);
        if (cutRight > 0) ink = cutRight >= 8 ? 0 : ink & (0xFFu << cutRight);
        if (ink == 0) return;
    }
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    // Only ink pixels are stored: the ones under cleared bits are not touched.
    const long long start = static_cast<long long>(y) * kScreenWidthPx + x;
    if (!changed.All())
        Touch(x + std::countl_zero(static_cast<uint8_t>(ink)), y, x + 7 - std::countr_zero(ink), y);
    dirty = true;
    uint64_t painted = 0;
    do {
        const int k = 7 - std::countr_zero(ink);
        pixels_[static_cast<size_t>(start + k)] = c;
        ++painted;
        ink &= ink - 1;
    } while (ink != 0);
    pixelsWritten += painted;
}

void GraphicsScreen::FloodFill(int x, int y, int colour, int borderColour) {
    const uint8_t fill = static_cast<uint8_t>(colour & 15);
    const uint8_t border = static_cast<uint8_t>((borderColour < 0 ? colour : borderColour) & 15);
    if (!InClip(x, y)) return;
    auto stop = [&](int px, int py) {
        uint8_t p = pixels_[static_cast<size_t>(py) * kScreenWidthPx + px];
        return p == border || p == fill;
    };
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (stop(sx, sy)) continue;
        int left = sx, right = sx;
        while (left - 1 >= clip_.left && !stop(left - 1, sy)) --left;
        while (right + 1 <= clip_.right && !stop(right + 1, sy)) ++right;
        HLine(left, right, sy, fill);
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < clip_.top || ny > clip_.bottom) continue;
            for (int nx = left; nx <= right; ++nx)
                if (!stop(nx, ny) && (nx == left || stop(nx - 1, ny))) stack.push_back({nx, ny});
        }
    }
}

bool GraphicsScreen::SetClip(int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return false;
    if (right < 0 || bottom < 0 || left >= kScreenWidthPx || top >= kScreenHeightPx) return false;
    clip_.left = std::max(left, 0);
    clip_.top = std::max(top, 0);
    clip_.right = std::min(right, kScreenWidthPx - 1);
    clip_.bottom = std::min(bottom, kScreenHeightPx - 1);
    return true;
}

void GraphicsScreen::ResetClip() { clip_ = ClipRect{}; }

namespace {
// For each plane byte, eight pixel bytes in memory order holding 0 or 1:
// bit 7, the leftmost pixel, goes to the lowest address. Shifting such a word
// left by a plane number never carries between bytes, so the planes can be
// or-ed together whatever the host's byte order.
const std::array<uint64_t, 256> kPlaneBits = [] {
    std::array<uint64_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        uint8_t pixels[8];
        for (int k = 0; k < 8; ++k) pixels[k] = static_cast<uint8_t>((value >> (7 - k)) & 1);
        std::memcpy(&table[static_cast<size_t>(value)], pixels, sizeof pixels);
    }
    return table;
}();
}  // namespace

bool GraphicsScreen::PutImage(int x, int y, const uint8_t* data, size_t sizeBytes) {
    if (sizeBytes < 4) return false;
    const int width = data[0] | (data[1] << 8);
    const int height = data[2] | (data[3] << 8);
    if (width <= 0 || height <= 0) return false;
    const size_t planeRowBytes = (static_cast<size_t>(width) + 7) / 8;
    if (4 + static_cast<size_t>(height) * 4 * planeRowBytes > sizeBytes) return false;
    if (x < clip_.left || y < clip_.top || x + width - 1 > clip_.right ||
        y + height - 1 > clip_.bottom)
        return false;
    const uint8_t* rows = data + 4;
    for (int row = 0; row < height; ++row) {
        const uint8_t* planes = rows + static_cast<size_t>(row) * 4 * planeRowBytes;
        uint8_t* out = pixels_.data() + static_cast<size_t>(y + row) * kScreenWidthPx + x;
        // Eight pixels at a time: each plane byte spread to one bit per pixel.
        for (size_t byte = 0; byte < planeRowBytes; ++byte) {
            uint64_t eight = 0;
            for (int p = 0; p < 4; ++p) eight |= kPlaneBits[planes[p * planeRowBytes + byte]] << p;
            const size_t first = byte * 8;
            const size_t count = std::min<size_t>(8, static_cast<size_t>(width) - first);
            std::memcpy(out + first, &eight, count);
        }
    }
    pixelsWritten += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    Touch(x, y, x + width - 1, y + height - 1);
    return true;
}

void GraphicsScreen::SetColourRegister(int index, int red, int green, int blue) {
    palette_[static_cast<size_t>(index & 15)] =
        Rgb6{static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
             static_cast<uint8_t>(blue & 63)};
    changed.AddAll();  // every pixel of that colour looks different
    dirty = true;
}

}  // namespace zrn
