// Icons: a block image read from its file on every paint, put whole or not at all.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"

namespace zrn {

namespace {

constexpr uint8_t kBlockMarker = 0xFD;
constexpr size_t kHeaderBytes = 7;       // marker, two ignored words, data length
constexpr size_t kImageBufferBytes = 522;  // 261 words: a 31 x 31 image fits with room

using ImageBuffer = std::array<uint8_t, kImageBufferBytes>;

// The image data of a block file, or nothing when the file cannot be used:
// no file, a wrong marker, a length the buffer cannot take, or fewer bytes
// than the header promises.
std::optional<size_t> LoadBlockImage(const std::string& path, ImageBuffer& buffer) {
    const std::optional<std::string> file = ReadWholeFile(path);
    if (!file || file->size() < kHeaderBytes) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file->data());
    if (bytes[0] != kBlockMarker) return std::nullopt;
    const size_t length = static_cast<size_t>(bytes[5]) | (static_cast<size_t>(bytes[6]) << 8);
    if (length > buffer.size() || file->size() - kHeaderBytes < length) return std::nullopt;
    std::memcpy(buffer.data(), bytes + kHeaderBytes, length);
    return length;
}

}  // namespace

void DrawIcon(int control) {
    if (!IsControlNumber(control)) return;
    ImageBuffer buffer{};
    const std::optional<size_t> length =
        LoadBlockImage(TrimRight(Shell().controlText[static_cast<size_t>(control)]), buffer);
    if (!length) return;
    const ScreenRect r = ControlRect(control);
    // The screen refuses an image that is not wholly inside the clip, and
    // one whose width and height need more data than the file held.
    Sys().graphics.PutImage(r.x1, r.y1, buffer.data(), *length);
}

}  // namespace zrn
