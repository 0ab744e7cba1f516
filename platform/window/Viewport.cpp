// SPDX-License-Identifier: MIT
// Letterboxing and the pointer's mapping back to screen pixels.
#include "platform/window/Viewport.h"

#include <algorithm>
#include <cstdint>

#include "platform/picture/TextRender.h"

namespace zrn {

// Non-positive sizes yield the empty rectangle at the origin, which also keeps the divisions below
// from dividing by zero.
PixelRect Letterbox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                    ScaleMode mode) {
    PixelRect rect;
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return rect;
    const int whole = std::min(outputWidth / pictureWidth, outputHeight / pictureHeight);
    // A 1920x1080 output holds a 640x480 picture min(3, 2) = 2 times, giving 1280x960. When
    // `whole` is 0 the picture exceeds the output, and the fitting branches shrink it instead.
    if (mode == ScaleMode::Integer && whole >= 1) {
        rect.width = pictureWidth * whole;
        rect.height = pictureHeight * whole;
    } else if (int64_t{outputWidth} * pictureHeight <= int64_t{outputHeight} * pictureWidth) {
        rect.width = outputWidth;
        rect.height = static_cast<int>(int64_t{outputWidth} * pictureHeight / pictureWidth);
    } else {
        rect.height = outputHeight;
        // Height is the limit here: 1920x1080 with 640x480 gives 1080 * 640 / 480 = 1440 wide,
        // leaving 240 on each side. The products are 64-bit so that large sizes cannot overflow
        // int.
        rect.width = static_cast<int>(int64_t{outputHeight} * pictureWidth / pictureHeight);
    }
    // An odd leftover pixel falls to the right or bottom bar.
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

int WindowScaleFor(int usableWidth, int usableHeight, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    return std::max(1, std::min(usableWidth / screenWidth, usableHeight / screenHeight));
}

TextPicture TextPictureFor(int outputWidth, int outputHeight, int screenWidth, int screenHeight,
                           ScaleMode mode) {
    constexpr int kNarrowCellPx = 8;
    TextPicture picture;
    if (mode == ScaleMode::Fit) {
        picture.rect = Letterbox(outputWidth, outputHeight, screenWidth, screenHeight, mode);
        picture.cellWidthPx = kCellWidthPx;
        return picture;
    }
    picture.cellWidthPx = kNarrowCellPx;
    // The shape comes from the text grid, so the screen size plays no part at whole scales.
    picture.rect = Letterbox(outputWidth, outputHeight, kTextColumns * kNarrowCellPx, kTextHeightPx,
                             ScaleMode::Integer);
    return picture;
}

void ScreenPointAt(const PixelRect& picture, int outputX, int outputY, int screenWidth,
                   int screenHeight, int& x, int& y) {
    auto map = [](int offset, int extent, int size) {
        // Points left of or above the picture land on pixel 0, as does every point of an empty
        // picture.
        if (extent <= 0 || offset < 0) return 0;
        // With 640 pixels shown 1440 wide, offset 1439 maps to 639; offset 1440, just past the
        // edge, would give 640 and is held at 639.
        return std::min(static_cast<int>(int64_t{offset} * size / extent), size - 1);
    };
    x = map(outputX - picture.x, picture.width, screenWidth);
    y = map(outputY - picture.y, picture.height, screenHeight);
}

}  // namespace zrn
