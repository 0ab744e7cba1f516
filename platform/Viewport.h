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

// The pixel of a `screenWidth` x `screenHeight` screen shown at output pixel
// (outputX, outputY) when the screen fills `picture`; clamped to the screen.
void ScreenPointAt(const PixelRect& picture, int outputX, int outputY, int screenWidth,
                   int screenHeight, int& x, int& y);

}  // namespace zrn
