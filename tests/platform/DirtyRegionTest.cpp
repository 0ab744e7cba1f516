// SPDX-License-Identifier: MIT
// What the screens report as changed: every pixel or cell a drawing changes
// lies in the reported rectangles, which stay close to what was drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/DirtyRegion.h"
#include "platform/Graphics.h"
#include "platform/TextScreen.h"

namespace zrn {
namespace {

// Right and bottom are exclusive: a rectangle {9, 2, 12, 3} covers columns 9 to 11 of row 2 and
// nothing of row 3.
bool Covered(const DirtyRegion& region, int x, int y) {
    for (const DirtyRect& rect : region)
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
    return false;
}

// Overlaps are counted twice, so the sum equals the pixels covered only while the rectangles are
// disjoint.
long long Area(const DirtyRegion& region) {
    long long area = 0;
    for (const DirtyRect& rect : region) area += rect.Area();
    return area;
}

TEST(DirtyRegion, NeighboursJoinAndDistantLinesStayApart) {
    DirtyRegion region(640, 480);
    // The sixteen rows of two glyphs side by side become one cell-sized rectangle.
    for (int glyph = 0; glyph < 2; ++glyph)
        for (int row = 0; row < 16; ++row)
            region.Add(DirtyRect{100 + 8 * glyph, 50 + row, 108 + 8 * glyph, 51 + row});
    ASSERT_EQ(region.Size(), 1u);
    EXPECT_EQ(*region.begin(), (DirtyRect{100, 50, 116, 66}));
    region.Add(DirtyRect{104, 60, 110, 62});  // inside: nothing new
    EXPECT_EQ(region.Size(), 1u);

    // A dragged outline's four sides are four thin rectangles, not the box they enclose.
    region.Clear();
    // The sides touch but share no pixel: 300 across the top, 299 down the right, 299 along the
    // bottom, 298 down the left. Joining just the top and the right side would give a box of 300
    // by 300, or 90000 pixels for the 599 drawn.
    region.Add(DirtyRect{200, 100, 500, 101});
    region.Add(DirtyRect{499, 101, 500, 400});
    region.Add(DirtyRect{200, 399, 499, 400});
    region.Add(DirtyRect{200, 101, 201, 399});
    EXPECT_EQ(region.Size(), 4u);
    EXPECT_EQ(Area(region), 300 + 299 + 299 + 298);
    EXPECT_FALSE(region.All());
}

// Twenty small rectangles are scattered by steps of 97 and 53 that wrap round the screen. The list
// must stop at kMostRects, yet whatever it does to stay there may not lose a pixel of what was
// added.
TEST(DirtyRegion, AFullListStillCoversEveryRectangleAdded) {
    DirtyRegion region(640, 480);
    std::vector<DirtyRect> added;
    for (int i = 0; i < 20; ++i) {
        const DirtyRect rect{(i * 97) % 600, (i * 53) % 440, (i * 97) % 600 + 3,
                             (i * 53) % 440 + 2};
        added.push_back(rect);
        region.Add(rect);
    }
    EXPECT_EQ(region.Size(), DirtyRegion::kMostRects);
    for (const DirtyRect& rect : added) {
        // Two opposite corners stand for the whole 3 by 2 rectangle; the second is taken one in
        // from the exclusive edges.
        EXPECT_TRUE(Covered(region, rect.left, rect.top));
        EXPECT_TRUE(Covered(region, rect.right - 1, rect.bottom - 1));
    }
    region.AddAll();
    EXPECT_TRUE(region.All());
}

// A stripe picture, so that drawing in any colour changes the pixels it touches.
void Stripes(GraphicsScreen& screen) {
    // The formula gives colours 8 to 14 in bands five pixels wide: x 0 to 4 is 8, x 30 to 34 is
    // 14, and x 35 starts again at 8. The colours named in the cases stay at 6 or below, so they
    // differ from each stripe. A new case drawn in 8 to 14 could leave pixels unchanged and shrink
    // the expected box.
    for (int x = 0; x < kScreenWidthPx; ++x)
        screen.Line(x, 0, x, kScreenHeightPx - 1, (x / 5) % 7 + 8);
}

struct DrawCase {
    const char* name;
    std::function<void(GraphicsScreen&)> draw;
};

// Each case draws on a copy of the striped screen, which is then compared pixel by pixel with the
// untouched one. That checks the report from both sides: no changed pixel may be missing, and the
// reported bounding box may not exceed the changed one.
TEST(GraphicsDirty, EveryChangedPixelIsReportedAndLittleElse) {
    static const uint8_t kImage[] = {3, 0, 2, 0, 0xA0, 0x40, 0xE0, 0x00, 0x60, 0xC0, 0x20, 0x80};
    const DrawCase cases[] = {
        {"box", [](GraphicsScreen& g) { g.FillBox(30, 40, 10, 20, 1); }},
        {"box cut by the clip",
         [](GraphicsScreen& g) {
             // The box asks for the whole screen, so a report made before clipping would reach
             // past the changed pixels and fail.
             g.SetClip(100, 100, 120, 110);
             g.FillBox(0, 0, 639, 479, 2);
         }},
        {"masked line right to left", [](GraphicsScreen& g) { g.Line(300, 7, 204, 7, 3, 0xC003); }},
        {"vertical line off the bottom", [](GraphicsScreen& g) { g.Line(5, 470, 5, 900, 4); }},
        {"diagonal line", [](GraphicsScreen& g) { g.Line(10, 10, 60, 35, 5); }},
        {"outline", [](GraphicsScreen& g) { g.Outline(400, 300, 300, 200, 6); }},
        {"glyph row cut on the left",
         [](GraphicsScreen& g) {
             g.SetClip(203, 0, 639, 479);
             g.GlyphRow(200, 9, 0x7E, 0);
         }},
        {"pixel", [](GraphicsScreen& g) { g.SetPixel(639, 479, 1); }},
        {"flood fill inside an outline",
         [](GraphicsScreen& g) {
             g.Outline(50, 50, 90, 80, 0);
             g.FloodFill(60, 60, 0);
         }},
        {"block image", [](GraphicsScreen& g) { g.PutImage(320, 240, kImage, sizeof kImage); }},
    };
    auto before = std::make_unique<GraphicsScreen>();
    auto screen = std::make_unique<GraphicsScreen>();
    Stripes(*before);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        *screen = *before;
        // The assignment above also brings over what Stripes reported, so the region is emptied
        // right before the drawing.
        screen->changed.Clear();
        c.draw(*screen);
        // The changed pixels' bounding box: each one must be reported...
        DirtyRect changes{kScreenWidthPx, kScreenHeightPx, 0, 0};
        for (int y = 0; y < kScreenHeightPx; ++y)
            for (int x = 0; x < kScreenWidthPx; ++x) {
                if (screen->Pixel(x, y) == before->Pixel(x, y)) continue;
                ASSERT_TRUE(Covered(screen->changed, x, y)) << x << "," << y;
                // The box starts inside out, with left and top at the far edges and right and
                // bottom at 0, so the first union gives just that pixel: (30, 40) makes {30, 40,
                // 31, 41}.
                changes = Union(changes, DirtyRect{x, y, x + 1, y + 1});
            }
        // The first rectangle is read next, which needs a region that is not empty.
        ASSERT_FALSE(screen->changed.Empty());
        // ...and the report reaches no further than the drawing did.
        DirtyRect reported = *screen->changed.begin();
        for (const DirtyRect& rect : screen->changed) reported = Union(reported, rect);
        // Only the bounding boxes are compared, so unchanged pixels reported inside the box, as in
        // the middle of the outline, would not be noticed here.
        EXPECT_EQ(reported, changes);
    }
}

// A colour register changes the look of pixels anywhere on the screen without changing their
// values, so no smaller rectangle would do.
TEST(GraphicsDirty, AColourRegisterOrAResetIsTheWholeScreen) {
    auto screen = std::make_unique<GraphicsScreen>();
    screen->changed.Clear();
    screen->SetColourRegister(3, 10, 20, 30);
    EXPECT_TRUE(screen->changed.All());
    screen->changed.Clear();
    screen->Reset();
    EXPECT_TRUE(screen->changed.All());
}

// Locate takes row and column counted from 1, while the region holds cells counted from 0 with the
// column first: row 3, column 10 and three characters become {9, 2, 12, 3}.
TEST(TextDirty, PrintedCellsARowOnceTheTextWrapsAndAllOnAScroll) {
    TextScreen text;
    text.changed.Clear();
    text.Locate(3, 10);
    text.Print("abc", false);
    ASSERT_EQ(text.changed.Size(), 1u);
    EXPECT_EQ(*text.changed.begin(), (DirtyRect{9, 2, 12, 3}));

    text.changed.Clear();
    // Only columns 79 and 80 are left for four characters, so both ends of the row change and the
    // report is the full row.
    text.Locate(25, 79);
    text.Print("wxyz", false);  // wraps onto row 25's own start
    ASSERT_EQ(text.changed.Size(), 1u);
    EXPECT_EQ(*text.changed.begin(), (DirtyRect{0, 24, 80, 25}));

    text.changed.Clear();
    text.Print("", true);  // a line end on row 25 scrolls
    EXPECT_TRUE(text.changed.All());
    text.changed.Clear();
    text.Clear();
    EXPECT_TRUE(text.changed.All());
}

}  // namespace
}  // namespace zrn
