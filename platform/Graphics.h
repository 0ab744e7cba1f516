// SPDX-License-Identifier: MIT
// The 640x480 16-colour graphics screen: a framebuffer of palette indices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/DirtyRegion.h"

namespace zrn {

constexpr int kScreenWidthPx = 640;
constexpr int kScreenHeightPx = 480;

struct Rgb6 {
    uint8_t red = 0, green = 0, blue = 0;  // 0..63 each, as the adapter keeps them
};

// Inclusive rectangle in screen pixels.
struct ClipRect {
    int left = 0, top = 0, right = kScreenWidthPx - 1, bottom = kScreenHeightPx - 1;
};

// All coordinates are ints so that callers can pass 16-bit window geometry
// plus offsets without overflow; anything off the screen or the clip is
// dropped. Every drawing operation marks the screen dirty for presentation.
class GraphicsScreen {
public:
    GraphicsScreen();

    // Back to the state after a mode switch: black, standard palette, no clip.
    void Reset();

    void SetPixel(int x, int y, int colour);
    uint8_t Pixel(int x, int y) const;  // 0 outside the screen

    // Corners in any order, inclusive.
    void FillBox(int x1, int y1, int x2, int y2, int colour);
    // Bit 15 of the mask governs the first pixel (from x1,y1); a 0 bit leaves
    // its pixel untouched. The mask is reused cyclically along the line.
    void Line(int x1, int y1, int x2, int y2, int colour, uint16_t mask = 0xFFFF);
    // Outline drawn as four lines with one running mask: top, right, bottom, left.
    void Outline(int x1, int y1, int x2, int y2, int colour, uint16_t mask = 0xFFFF);
    // One row of an 8-pixel glyph: the same pixels as Line(x, y, x + 7, y,
    // colour, bits << 8), that is pixel k is painted when bit 7 - k is set,
    // without the cost of a general line for the text renderer's many rows.
    void GlyphRow(int x, int y, uint8_t bits, int colour);
    // Fills the 4-connected area around (x, y) bounded by borderColour; a
    // borderColour below 0 means the fill colour itself.
    void FloodFill(int x, int y, int colour, int borderColour = -1);

    // Refused (false, clip unchanged) when the rectangle does not meet the screen.
    bool SetClip(int left, int top, int right, int bottom);
    void ResetClip();
    const ClipRect& Clip() const { return clip_; }

    // Block image: words[0] width, words[1] height, then per row the four
    // plane rows (planes 0..3), each ceil(w/8) bytes, bit 7 leftmost.
    // Refused (false, nothing drawn) unless it lies wholly inside the clip or
    // the data is shorter than its size needs.
    bool PutImage(int x, int y, const uint8_t* data, size_t sizeBytes);

    void SetColourRegister(int index, int red, int green, int blue);  // low 6 bits kept
    const std::array<Rgb6, 16>& Palette() const { return palette_; }

    const uint8_t* Pixels() const { return pixels_.data(); }  // row-major, 640 per row

    bool dirty = true;  // set by every change; cleared by whoever presents
    // Where the pixels changed (a colour register: everywhere); taken and
    // cleared by whoever presents only what changed.
    DirtyRegion changed{kScreenWidthPx, kScreenHeightPx};
    // Pixels stored by the drawing operations, overdraw included: what a
    // repaint costs in memory writes. Only benchmarks read it.
    uint64_t pixelsWritten = 0;

private:
    // Pixels of the inclusive rectangle, already cut to the clip, were drawn.
    void Touch(int left, int top, int right, int bottom) {
        changed.Add(DirtyRect{left, top, right + 1, bottom + 1});
        dirty = true;
    }
    bool InClip(int x, int y) const {
        return x >= clip_.left && x <= clip_.right && y >= clip_.top && y <= clip_.bottom;
    }
    void HLine(int x1, int x2, int y, uint8_t colour);
    // `count` pixels from (x, y) in steps of (dx, dy), one of them 0 and the
    // other 1 or -1; pixel j is painted when mask bit 15 - (k0 + j) % 16 is set.
    // Clipped as a whole range, so long edges cost no per-pixel tests.
    void Run(int x, int y, int dx, int dy, long long count, uint8_t colour, uint16_t mask,
             long long k0);

    std::array<uint8_t, kScreenWidthPx * kScreenHeightPx> pixels_{};
    std::array<Rgb6, 16> palette_{};
    ClipRect clip_;
};

// The standard VGA 16-colour palette in 6-bit values.
const std::array<Rgb6, 16>& StandardPalette();

}  // namespace zrn
