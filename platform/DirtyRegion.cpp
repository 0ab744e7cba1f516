// SPDX-License-Identifier: MIT
// Merging changed rectangles: neighbours join, and a full list takes the cheapest union.
#include "platform/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace zrn {

namespace {

// Two rectangles become one when their union covers at most this many
// units that neither holds: the cells beside a glyph's rows, a button's
// bevel next to its face. Thin lines far apart (a dragged outline's four
// sides) stay apart.
constexpr long long kMergeSlack = 1024;

long long Waste(const DirtyRect& a, const DirtyRect& b) {
    return Union(a, b).Area() - a.Area() - b.Area();
}

}  // namespace

DirtyRect Union(const DirtyRect& a, const DirtyRect& b) {
    return DirtyRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

void DirtyRegion::AddRegion(const DirtyRegion& other) {
    for (const DirtyRect& rect : other) Add(rect);
}

void DirtyRegion::AddSlow(const DirtyRect& rect) {
    size_t cheapest = 0;
    long long cheapestGrowth = std::numeric_limits<long long>::max();
    // The rectangle that took the change goes last, where the next change
    // of the same drawing is looked for first.
    auto takeLast = [&](size_t i) {
        std::swap(rects_[i], rects_[count_ - 1]);
        if (rects_[count_ - 1] == DirtyRect{0, 0, width_, height_}) AddAll();
    };
    for (size_t i = 0; i < count_; ++i) {
        DirtyRect& mine = rects_[i];
        if (mine.Contains(rect)) return takeLast(i);
        if (Waste(mine, rect) <= kMergeSlack) {
            mine = Union(mine, rect);
            return takeLast(i);
        }
        const long long growth = Union(mine, rect).Area() - mine.Area();
        if (growth < cheapestGrowth) {
            cheapestGrowth = growth;
            cheapest = i;
        }
    }
    if (count_ < kMostRects) {
        rects_[count_++] = rect;
        return takeLast(count_ - 1);
    }
    rects_[cheapest] = Union(rects_[cheapest], rect);
    takeLast(cheapest);
}

}  // namespace zrn
