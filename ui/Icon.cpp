// Icons: a block image read from its file on every paint, put whole or not at all.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/IconFile.h"

namespace zrn {

namespace {

constexpr uint8_t kBlockMarker = 0xFD;
constexpr size_t kHeaderBytes = 7;         // marker, two ignored words, data length
constexpr size_t kImageBufferBytes = 522;  // 261 words: a 31 x 31 image fits with room

using ImageBuffer = std::array<uint8_t, kImageBufferBytes>;

enum class BlockImage { Missing, Unusable, Loaded };

// The image data of a block file into the buffer. Unusable: a wrong marker,
// a length the buffer cannot take, or fewer bytes than the header promises.
BlockImage LoadBlockImage(const std::string& path, ImageBuffer& buffer, size_t& length) {
    // Never more than the header and a full buffer, however long the file.
    const std::optional<std::string> file = ReadFileStart(path, kHeaderBytes + buffer.size());
    if (!file) return BlockImage::Missing;
    if (file->size() < kHeaderBytes) return BlockImage::Unusable;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file->data());
    if (bytes[0] != kBlockMarker) return BlockImage::Unusable;
    length = static_cast<size_t>(bytes[5]) | (static_cast<size_t>(bytes[6]) << 8);
    if (length > buffer.size() || file->size() - kHeaderBytes < length) return BlockImage::Unusable;
    std::memcpy(buffer.data(), bytes + kHeaderBytes, length);
    return BlockImage::Loaded;
}

}  // namespace

IconFile DrawIconFromFile(int control) {
    if (!IsControlNumber(control)) return IconFile::Read;
    ImageBuffer buffer{};
    size_t length = 0;
    const std::string path = TrimRight(Shell().controlText[static_cast<size_t>(control)]);
    const BlockImage image = LoadBlockImage(path, buffer, length);
    if (image != BlockImage::Loaded)
        return image == BlockImage::Missing ? IconFile::Missing : IconFile::Read;
    const ScreenRect r = ControlRect(control);
    // The screen refuses an image that is not wholly inside the clip, and
    // one whose width and height need more data than the file held.
    Sys().graphics.PutImage(r.x1, r.y1, buffer.data(), length);
    return IconFile::Read;
}

void DrawIcon(int control) { DrawIconFromFile(control); }

std::string IconFileProblem(const std::string& path) {
    ImageBuffer buffer{};
    size_t length = 0;
    switch (LoadBlockImage(TrimRight(path), buffer, length)) {
        case BlockImage::Missing:
            return "the file does not exist";
        case BlockImage::Unusable:
            return "it is not an icon file (no image header, or less data than the header says)";
        case BlockImage::Loaded:
            break;
    }
    // What the screen needs to put the image at all.
    const int width = length >= 4 ? buffer[0] | (buffer[1] << 8) : 0;
    const int height = length >= 4 ? buffer[2] | (buffer[3] << 8) : 0;
    if (width <= 0 || height <= 0) return "its image has no size";
    const size_t planeRowBytes = (static_cast<size_t>(width) + 7) / 8;
    if (4 + static_cast<size_t>(height) * 4 * planeRowBytes > length)
        return "its image holds less data than its size needs";
    return {};
}

}  // namespace zrn
