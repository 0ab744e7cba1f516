// SPDX-License-Identifier: MIT
// Gathering the screens' changes between presents and sending only those to the window.
#include "platform/window/Presentation.h"

#include <algorithm>

#include "platform/picture/Cursor.h"
#include "platform/picture/TextRender.h"

namespace zrn {

namespace {

// The arrow's screen pixels, a margin around them for the rounding of a
// picture that is not a whole multiple.
DirtyRect ArrowPixels(int x, int y) {
    constexpr int kMargin = 2;
    const CursorImage& arrow = ArrowCursor();
    const int left = x - arrow.hotX, top = y - arrow.hotY;
    // Clipped to the screen, with right and bottom exclusive: a left edge at 0 and a width of 12
    // give columns 0 to 14, the margin cut off on the left and kept on the right.
    return DirtyRect{std::max(0, left - kMargin), std::max(0, top - kMargin),
                     std::min(kScreenWidthPx, left + arrow.width + kMargin),
                     std::min(kScreenHeightPx, top + arrow.height + kMargin)};
}

// The look counts rows and columns from 1, the rectangle from 0 with exclusive ends: row 1, column
// 1 becomes {0, 0, 1, 1}. A position outside the grid is clamped to its nearest edge cell.
DirtyRect CursorCell(const TextCursorLook& look) {
    const int row = std::clamp(look.row, 1, kTextRows) - 1;
    const int column = std::clamp(look.column, 1, kTextColumns) - 1;
    return DirtyRect{column, row, column + 1, row + 1};
}

}  // namespace

// textPixelsChanged_ is measured in pixels, while textChanged_ holds character cells; TextFrame
// converts from one to the other.
Presentation::Presentation(ScaleMode scale, int textCellWidthPx)
    : scale_(scale),
      textCellWidthPx_(textCellWidthPx),
      textPixelsChanged_(kTextColumns * textCellWidthPx, kTextHeightPx),
      textPixels_(static_cast<size_t>(kTextColumns * textCellWidthPx * kTextHeightPx), 0) {}

// Moves what the shell drew in the current mode into this object's own region, where it gathers
// until Present. True means something new was drawn since the last call, not that a present is
// pending; Due answers that.
bool Presentation::TakeChanges(Platform& platform) {
    DirtyRegion& screen =
        platform.mode == ScreenMode::Graphics ? platform.graphics.changed : platform.text.changed;
    if (screen.Empty()) return false;
    DirtyRegion& mine = platform.mode == ScreenMode::Graphics ? graphicsChanged_ : textChanged_;
    mine.AddRegion(screen);
    screen.Clear();
    return true;
}

// Looks at the changes already taken and at those still with the platform, so the answer is the
// same whether or not TakeChanges ran first.
bool Presentation::Due(const Platform& platform, const CursorLook& look) const {
    if (whole_ || !(look == shown_)) return true;
    return platform.mode == ScreenMode::Graphics
               ? !graphicsChanged_.Empty() || !platform.graphics.changed.Empty()
               : !textChanged_.Empty() || !platform.text.changed.Empty();
}

PixelRect Presentation::PictureRect(int outputWidth, int outputHeight) const {
    return Letterbox(outputWidth, outputHeight, kScreenWidthPx, kScreenHeightPx, scale_);
}

PixelRect Presentation::ArrowRect(const PixelRect& picture, int x, int y) {
    // The arrow scales with the screen's pixels.
    const CursorImage& arrow = ArrowCursor();
    // The picture's offset goes into the position only, the scale into position and size: in a
    // picture at x 100 and twice the screen's width, an arrow whose left edge is at 10 starts at
    // 120.
    return PixelRect{picture.x + (x - arrow.hotX) * picture.width / kScreenWidthPx,
                     picture.y + (y - arrow.hotY) * picture.height / kScreenHeightPx,
                     arrow.width * picture.width / kScreenWidthPx,
                     arrow.height * picture.height / kScreenHeightPx};
}

// Where the arrow was and where it goes are both changed pixels.
void Presentation::NoteArrow(const CursorLook& look) {
    const bool moved = look.arrowX != shown_.arrowX || look.arrowY != shown_.arrowY;
    // An arrow that is hidden adds only its old place, one that appears only its new place, one
    // that moves both; a still arrow adds nothing.
    if (shown_.arrowShown && (!look.arrowShown || moved))
        graphicsChanged_.Add(ArrowPixels(shown_.arrowX, shown_.arrowY));
    if (look.arrowShown && (!shown_.arrowShown || moved))
        graphicsChanged_.Add(ArrowPixels(look.arrowX, look.arrowY));
}

// The text screen's pixels brought up to date: changed cells rendered
// again, the cursor's old and new cells among them; `changed` gets them in pixels.
IndexFrame Presentation::TextFrame(const TextScreen& text, const CursorLook& look,
                                   DirtyRegion& changed) {
    // This must come before the loop: rendering the old cell again is what wipes the underline
    // from it.
    if (!(look.text == shown_.text)) {
        if (shown_.text.lit) textChanged_.Add(CursorCell(shown_.text));
        if (look.text.lit) textChanged_.Add(CursorCell(look.text));
    }
    if (whole_) textChanged_.AddAll();
    // Cells become pixels here: at a cell width of 8, columns 2 to 4 cover pixels 16 to 32.
    for (const DirtyRect& cells : textChanged_) {
        RenderTextCells(text, textPixels_.data(), textCellWidthPx_, cells);
        changed.Add(DirtyRect{cells.left * textCellWidthPx_, cells.top * kCellHeightPx,
                              cells.right * textCellWidthPx_, cells.bottom * kCellHeightPx});
    }
    // The underline goes on again over a cell rendered anew.
    if (look.text.lit) {
        DrawTextCursor(text, textPixels_.data(), textCellWidthPx_);
        const DirtyRect cell = CursorCell(look.text);
        changed.Add(DirtyRect{cell.left * textCellWidthPx_, cell.top * kCellHeightPx,
                              cell.right * textCellWidthPx_, cell.bottom * kCellHeightPx});
    }
    // The frame only points into textPixels_, which stays owned here and is overwritten by the
    // next text present.
    return IndexFrame{textPixels_.data(), kTextColumns * textCellWidthPx_, kTextHeightPx};
}

bool Presentation::Present(Platform& platform, const CursorLook& look, WindowScreen& screen,
                           int outputWidth, int outputHeight) {
    const bool graphics = platform.mode == ScreenMode::Graphics;
    WindowPicture picture;
    picture.palette = ToArgb(platform.graphics.Palette());
    const PixelRect whole = PictureRect(outputWidth, outputHeight);
    textPixelsChanged_.Clear();
    // Changes drawn since the last TakeChanges are fetched first, so this present includes them
    // along with the cursor's or arrow's own.
    TakeChanges(platform);
    if (graphics) {
        NoteArrow(look);
        picture.frame = IndexFrame{platform.graphics.Pixels(), kScreenWidthPx, kScreenHeightPx};
        picture.picture = whole;
        if (look.arrowShown) picture.arrow = ArrowRect(whole, look.arrowX, look.arrowY);
        picture.changed = &graphicsChanged_;
    } else {
        picture.frame = TextFrame(platform.text, look, textPixelsChanged_);
        picture.picture =
            TextPictureFor(outputWidth, outputHeight, kScreenWidthPx, kScreenHeightPx, scale_).rect;
        picture.changed = &textPixelsChanged_;
    }
    // A null `changed` goes with a picture to be sent whole, whatever the regions hold.
    if (whole_) picture.changed = nullptr;
    const bool shown = screen.Present(picture);
    // The regions are emptied even if the present failed; whole_ then makes up for the lost detail
    // by having the next one send everything.
    graphicsChanged_.Clear();
    textChanged_.Clear();
    shown_ = look;
    whole_ = !shown;
    return shown;
}

}  // namespace zrn
