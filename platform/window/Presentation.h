// SPDX-License-Identifier: MIT
// What the window shows: the screen's changes gathered between presents,
// the arrow and the text cursor, laid out for the output and sent to it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "platform/window/WindowScreen.h"

namespace zrn {

struct TextCursorLook {
    int row = 0, column = 0;
    bool lit = false;
    bool operator==(const TextCursorLook&) const = default;
};

// What the pointer and the cursor look like at a present (the backend
// decides: the arrow's grace while the shell draws, the cursor's blink).
struct CursorLook {
    bool arrowShown = false;
    int arrowX = 0, arrowY = 0;  // screen pixels
    TextCursorLook text;
    bool operator==(const CursorLook&) const = default;
};

class Presentation {
public:
    Presentation(ScaleMode scale, int textCellWidthPx);

    // The screen's changes since the last call become this presentation's
    // (the screen's region is emptied); true when there were any.
    bool TakeChanges(Platform& platform);
    // The next present draws the whole window: the mode changed, the window
    // was exposed, resized or switched to or from full screen.
    void Invalidate() { whole_ = true; }

    // Something on the screen differs from what the window shows.
    bool Due(const Platform& platform, const CursorLook& look) const;
    // Sends what changed (or everything) to `screen` for an output of the
    // given size; false when the screen could not show it (the next present
    // is then whole).
    bool Present(Platform& platform, const CursorLook& look, WindowScreen& screen, int outputWidth,
                 int outputHeight);

    // What the last present showed of the pointer and the cursor.
    const CursorLook& Shown() const { return shown_; }

    // Where the graphics screen stands in an output of that size (the
    // text screen fills the same 4:3 picture, as on a monitor).
    PixelRect PictureRect(int outputWidth, int outputHeight) const;
    // The arrow's output rectangle with its tip at screen pixel (x, y).
    static PixelRect ArrowRect(const PixelRect& picture, int x, int y);

private:
    void NoteArrow(const CursorLook& look);
    IndexFrame TextFrame(const TextScreen& text, const CursorLook& look, DirtyRegion& changed);

    ScaleMode scale_;
    int textCellWidthPx_;
    bool whole_ = true;
    DirtyRegion graphicsChanged_{kScreenWidthPx, kScreenHeightPx};
    DirtyRegion textChanged_{kTextColumns, kTextRows};  // in cells
    DirtyRegion textPixelsChanged_;
    std::vector<uint8_t> textPixels_;
    CursorLook shown_;  // what the last present showed
};

}  // namespace zrn
