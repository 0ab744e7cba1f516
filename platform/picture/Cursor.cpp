// SPDX-License-Identifier: MIT
// The arrow cursor's bitmap.
#include "platform/picture/Cursor.h"

#include <cstring>

namespace zrn {

namespace {

// 'X' outline, '.' inside, ' ' transparent.
// clang-format off
constexpr const char* kArrow[] = {
    "X          ",
    "XX         ",
    "X.X        ",
    "X..X       ",
    "X...X      ",
    "X....X     ",
    "X.....X    ",
    "X......X   ",
    "X.......X  ",
    "X........X ",
    "X.....XXXXX",
    "X..X..X    ",
    "X.X X..X   ",
    "XX  X..X   ",
    "X    X..X  ",
    "     X..X  ",
    "      XX   ",
};
// clang-format on

}  // namespace

// The image is built on the first call and kept for the life of the process, so callers share one
// object by reference. The hot spot stays at its default 0, 0, which is the arrow's tip.
const CursorImage& ArrowCursor() {
    static const CursorImage image = [] {
        CursorImage c;
        c.height = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);
        // The first row sets the width for all 17 rows, so each must be padded to the same 11
        // characters; a shorter one would be read past its end.
        c.width = static_cast<int>(std::strlen(kArrow[0]));
        for (const char* row : kArrow)
            for (int x = 0; x < c.width; ++x)
                c.argb.push_back(row[x] == 'X' ? 0xFF000000u : row[x] == '.' ? 0xFFFFFFFFu : 0u);
        return c;
    }();
    return image;
}

}  // namespace zrn
