// SPDX-License-Identifier: MIT
// Where the picture stands in the window, and which screen pixel is under a point.
#pragma once

namespace zrn {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class ScaleMode {
    Integer,  // the largest whole multiple that fits (fitting when not even one does)
    Fit,      // as large as fits
};

// The picture of `pictureWidth` x `pictureHeight` (its shape on a monitor)
// centred in an output of the given size, its aspect kept, black bars around.
PixelRect Letterbox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                    ScaleMode mode);

// The largest whole scale of the 640x480 screen whose window fits in a
// usable area of the given size (1 when not even 1x fits).
int WindowScaleFor(int usableWidth, int usableHeight, int screenWidth, int screenHeight);

// Where the text screen stands in the output, and the width of its cells
// in texture pixels (8 or 9; rows are 16 pixels).
struct TextPicture {
    PixelRect rect;
    int cellWidthPx = 9;
};

// At whole scales the text screen is shown with 8-pixel cells (640x400) at
// the largest whole multiple that fits, centred, so that every glyph pixel
// covers the same whole number of output pixels; when not even 1x fits it is
// fitted. Fitted to the output, it fills the same 4:3 picture as the
// graphics screen with 9-pixel cells, as on a monitor.
TextPicture TextPictureFor(int outputWidth, int outputHeight, int screenWidth, int screenHeight,
                           ScaleMode mode);

// The pixel of a `screenWidth` x `screenHeight` screen shown at output pixel
// (outputX, outputY) when the screen fills `picture`; clamped to the screen.
void ScreenPointAt(const PixelRect& picture, int outputX, int outputY, int screenWidth,
                   int screenHeight, int& x, int& y);

}  // namespace zrn
