// SPDX-License-Identifier: MIT
// Icon image files: header, plane rows, reading and writing.
#include "ui/IconFile.h"

namespace zrn {

namespace {

// Turns icon files into palette indices and back. ReadIconData checks the header and returns a
// view of the image data; DecodeIcon starts from that view, checks the dimensions against it and
// merges four bit planes into one index per pixel. EncodeIcon runs the other way, splitting
// indices into planes behind a header. Both directions share the word helpers and the row size, so
// their layouts match.
constexpr uint8_t kBlockMarker = 0xFD;
// The two words a save records (the array's segment and offset); a loader
// ignores them. The segment of the screen's memory is written.
constexpr uint16_t kSavedSegment = 0xA000;
constexpr uint16_t kSavedOffset = 0;

// Low byte first. The casts stop bytes from 0x80 up from sign-extending, so the result is 0 to
// 65535. There is no bounds check: callers make sure that at + 1 exists.
int Word(std::string_view bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

void PutWord(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// Rounds up to whole bytes: width 31 or 32 takes 4, width 33 takes 5.
size_t PlaneRowBytes(int width) { return (static_cast<size_t>(width) + 7) / 8; }

}  // namespace

const char* IconProblemText(IconProblem problem) {
    switch (problem) {
        case IconProblem::TooShort:
            return "shorter than an icon file's header";
        case IconProblem::WrongMarker:
            return "not an icon file (its first byte is not 0xFD)";
        case IconProblem::TooLong:
            return "image data longer than the 522 bytes an icon may hold";
        case IconProblem::Truncated:
            return "shorter than its header says";
        case IconProblem::BadImage:
            return "image size does not match its data";
    }
    return "unusable";
}

// The size test comes first because the marker and length reads, and the later subtraction, rely
// on a full header. Bytes after the stated length are ignored.
IconData ReadIconData(std::string_view file) {
    if (file.size() < kIconHeaderBytes) return {IconProblem::TooShort, {}};
    if (static_cast<uint8_t>(file[0]) != kBlockMarker) return {IconProblem::WrongMarker, {}};
    const size_t length = static_cast<size_t>(Word(file, 5));
    if (length > kIconBufferBytes) return {IconProblem::TooLong, {}};
    if (file.size() - kIconHeaderBytes < length) return {IconProblem::Truncated, {}};
    return {std::nullopt, file.substr(kIconHeaderBytes, length)};
}

DecodedIcon DecodeIcon(std::string_view file) {
    const IconData icon = ReadIconData(file);
    if (icon.problem) return {icon.problem, {}};
    const std::string_view data = icon.data;
    // A stated length of 0 to 3 passes the header checks but cannot hold both dimensions.
    if (data.size() < 4) return {IconProblem::BadImage, {}};
    IconImage image;
    image.width = Word(data, 0);
    image.height = Word(data, 2);
    const size_t rowBytes = PlaneRowBytes(image.width);
    // A 31 by 31 image needs 4 + 31 * 4 * 4 = 500 bytes. Surplus data is accepted. This must
    // precede the unchecked pixel loops.
    if (image.width <= 0 || image.height <= 0 ||
        4 + static_cast<size_t>(image.height) * 4 * rowBytes > data.size())
        return {IconProblem::BadImage, {}};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        const size_t row = 4 + static_cast<size_t>(y) * 4 * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const auto bits = static_cast<uint8_t>(data[row + plane * rowBytes + x / 8]);
                // The leftmost pixel is the high bit: x = 10 tests 0x20 in byte 1. Plane 0
                // supplies the index's lowest bit.
                if (bits & (0x80 >> (x % 8))) colour |= static_cast<uint8_t>(1 << plane);
            }
            image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
        }
    }
    return {std::nullopt, std::move(image)};
}

// Needs width * height entries in pixels, since At does not check.
std::string EncodeIcon(const IconImage& image) {
    const size_t rowBytes = PlaneRowBytes(image.width);
    std::string data;
    PutWord(data, image.width);
    PutWord(data, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            // Starting from zeros leaves the padding bits after the last pixel clear.
            std::string bits(rowBytes, '\0');
            for (int x = 0; x < image.width; ++x)
                if ((image.At(x, y) >> plane) & 1)
                    bits[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            data += bits;
        }
    }
    std::string file(1, static_cast<char>(kBlockMarker));
    PutWord(file, kSavedSegment);
    PutWord(file, kSavedOffset);
    // The length covers the two dimension words too, so the data is built before the header.
    PutWord(file, static_cast<int>(data.size()));
    return file + data;
}

}  // namespace zrn
