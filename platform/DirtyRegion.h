// SPDX-License-Identifier: MIT
// Where a screen changed since its last present: a few rectangles, merged as they come.
#pragma once

#include <array>
#include <cstddef>

namespace zrn {

// Half-open: columns left..right-1, rows top..bottom-1.
struct DirtyRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    long long Area() const { return static_cast<long long>(right - left) * (bottom - top); }
    bool Contains(const DirtyRect& other) const {
        return other.left >= left && other.right <= right && other.top >= top &&
               other.bottom <= bottom;
    }
    bool operator==(const DirtyRect&) const = default;
};

DirtyRect Union(const DirtyRect& a, const DirtyRect& b);

// Every changed unit (pixel or cell) lies in one of the rectangles; a unit
// outside them may be reported too, never one left out. Adding is cheap
// when the change falls inside the rectangle added last, as the rows of a
// glyph or the lines of a button do.
class DirtyRegion {
public:
    static constexpr size_t kMostRects = 8;

    DirtyRegion(int width, int height) : width_(width), height_(height) {}

    // A rectangle already cut to the screen; an empty one changes nothing.
    void Add(const DirtyRect& rect) {
        if (all_ || rect.left >= rect.right || rect.top >= rect.bottom) return;
        if (count_ > 0 && rects_[count_ - 1].Contains(rect)) return;
        AddSlow(rect);
    }
    void AddAll() {
        rects_[0] = DirtyRect{0, 0, width_, height_};
        count_ = 1;
        all_ = true;
    }
    // Every rectangle of `other` (a screen of the same size).
    void AddRegion(const DirtyRegion& other);
    void Clear() {
        count_ = 0;
        all_ = false;
    }

    bool Empty() const { return count_ == 0; }
    // The whole screen changed: drawing more adds nothing (and costs one test).
    bool All() const { return all_; }
    const DirtyRect* begin() const { return rects_.data(); }
    const DirtyRect* end() const { return rects_.data() + count_; }
    size_t Size() const { return count_; }

private:
    void AddSlow(const DirtyRect& rect);

    int width_, height_;
    std::array<DirtyRect, kMostRects> rects_{};
    size_t count_ = 0;
    bool all_ = false;
};

}  // namespace zrn
