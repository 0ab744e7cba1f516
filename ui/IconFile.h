// SPDX-License-Identifier: MIT
// Icon image files: the block-image format, read and written in one place so
// that the painter and the converter cannot disagree on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

constexpr int kIconSizePx = 31;           // the size every icon control is given
constexpr size_t kIconHeaderBytes = 7;    // marker, two ignored words, data length
constexpr size_t kIconBufferBytes = 522;  // the shell's image buffer: 261 words
constexpr size_t kIconFileReadBytes = kIconHeaderBytes + kIconBufferBytes;

// Why a file is not a usable icon.
enum class IconProblem { TooShort, WrongMarker, TooLong, Truncated, BadImage };
const char* IconProblemText(IconProblem problem);

// The image data of an icon file (width, height, plane rows): what the screen
// puts. Checks the header only; nothing past the shell's buffer is looked at.
struct IconData {
    std::optional<IconProblem> problem;
    std::string_view data;  // valid while the file's bytes are
};
IconData ReadIconData(std::string_view file);

// An icon as palette indices 0 to 15, row by row from the top.
struct IconImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct DecodedIcon {
    std::optional<IconProblem> problem;
    IconImage image;
};
// The whole image, with the checks the screen makes before it puts one.
DecodedIcon DecodeIcon(std::string_view file);

// The file bytes for an image whose pixels are palette indices (only the low
// four bits count). Images of up to 31 by 31 fit the shell's buffer.
std::string EncodeIcon(const IconImage& image);

}  // namespace zrn
