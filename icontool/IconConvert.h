// SPDX-License-Identifier: MIT
// Converting between PNG images and icon files, for zrnicon.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

struct IconOptions {
    int background = 15;  // the colour for pixels that are more than half transparent
    bool fit = false;     // scale an image of another size into 31 by 31
};

// Either the converted file's bytes or, when `error` is not empty, why not
// (one line, without the file name).
struct Converted {
    std::string bytes;
    std::string error;
};

bool LooksLikePng(const std::string& bytes);
bool LooksLikeIcon(const std::string& bytes);

// A PNG of any colour type and depth to an icon: each pixel becomes the
// nearest of the 16 screen colours.
Converted PngToIcon(const std::string& png, const IconOptions& options);
// An icon file to an 8-bit paletted PNG with the 16 screen colours.
Converted IconToPng(const std::string& icon);

// The screen colour nearest to an 8-bit red, green and blue (the lower
// number when two are as near).
uint8_t NearestColour(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace zrn
