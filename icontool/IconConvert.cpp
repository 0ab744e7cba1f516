// SPDX-License-Identifier: MIT
// PNG to icon and back through libpng's simplified interface, which reads
// every colour type, depth and transparency form as 8-bit RGBA.
#include "icontool/IconConvert.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "icontool/IconPixels.h"
#include "ui/IconFile.h"

namespace zrn {

namespace {

// libpng reports errors by a long jump; the message is kept for the user.
struct PngReading {
    // Borrowed from the caller of ReadPng, and must stay unchanged until reading ends.
    const std::string* bytes = nullptr;
    // Offset of the next unread byte. It never passes the end, because ReadBytes checks before it
    // advances.
    size_t at = 0;
    std::string error;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    // Comparing with what is left avoids a sum that could overflow. With 100 bytes and `at` at 96,
    // a request for 8 finds 4 and fails. png_error does not return, so the copy is not reached.
    if (reading->bytes->size() - reading->at < count) png_error(png, "the file ends early");
    std::memcpy(out, reading->bytes->data() + reading->at, count);
    reading->at += count;
}

[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
    // The text is copied before the jump, since libpng may have built it in a buffer that the jump
    // abandons. An error handler must not return to libpng, hence the jump to the setjmp in
    // ReadPng.
    static_cast<PngReading*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Given to libpng because a null handler would make it print warnings to stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

// No chunk the converter reads is near this size; the pixels (IDAT) are
// streamed and not bound by it.
constexpr png_alloc_size_t kLargestChunkBytes = 1024 * 1024;
constexpr png_uint_32 kMostPictureSidePx = 1 << 16;
constexpr png_uint_32 kMostAncillaryChunks = 256;

// libpng makes room for a chunk as its length field says before it reads a
// byte of it: a chunk longer than the bytes left is refused here at once.
bool ChunkRunsPastTheEnd(const std::string& bytes) {
    const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    for (size_t chunk = 8; chunk + 8 <= bytes.size();) {
        const uint64_t length =
            at(chunk) << 24 | at(chunk + 1) << 16 | at(chunk + 2) << 8 | at(chunk + 3);
        if (length + 12 > bytes.size() - chunk) return true;
        if (bytes.compare(chunk + 4, 4, "IEND") == 0) return false;
        chunk += static_cast<size_t>(length) + 12;
    }
    return false;
}

// The header's size, then, when `size` allows it, every pixel as 8-bit RGBA.
// Samples are taken as stored: no gamma is applied, 16-bit samples are
// scaled to 8, and a transparent colour or palette entry becomes alpha 0.
std::string ReadPng(const std::string& bytes, RgbaImage& image,
                    const std::function<std::string(int, int)>& size) {
    PngReading reading{&bytes, 0, {}};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, KeepError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "out of memory";
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "not a readable PNG image (" + reading.error + ")";
    }
    if (ChunkRunsPastTheEnd(bytes)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "not a readable PNG image (a chunk is longer than the file)";
    }
    png_set_chunk_malloc_max(png, kLargestChunkBytes);
    png_set_chunk_cache_max(png, kMostAncillaryChunks);
    png_set_user_limits(png, kMostPictureSidePx, kMostPictureSidePx);
    png_set_read_fn(png, &reading, ReadBytes);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    if (std::string refusal = size(image.width, image.height); !refusal.empty()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return refusal;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, Rgba{});
    for (int y = 0; y < image.height; ++y)
        rows.push_back(
            reinterpret_cast<png_bytep>(&image.pixels[static_cast<size_t>(y) * image.width]));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
}

}  // namespace

bool LooksLikePng(const std::string& bytes) {
    // The length comes first because png_sig_cmp looks at 8 bytes; it returns 0 for a match.
    return bytes.size() >= 8 &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool LooksLikeIcon(const std::string& bytes) {
    // The cast matters where char is signed: the byte would compare as -3 and never equal 0xFD.
    return !bytes.empty() && static_cast<uint8_t>(bytes[0]) == 0xFD;
}

Converted PngToIcon(const std::string& png, const IconOptions& options) {
    RgbaImage image;
    const std::string error = ReadPng(png, image, [&](int width, int height) -> std::string {
        // Without fit, 32 by 31 is refused. With it, the limit is 2^26 pixels: 8192 by 8192 passes
        // and 8193 by 8192 does not.
        if (!options.fit && (width != kIconSizePx || height != kIconSizePx))
            return "the image is " + std::to_string(width) + " by " + std::to_string(height) +
                   " pixels; an icon is 31 by 31 (--fit scales it)";
        // Huge images are refused before their pixels take memory.
        if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > (uint64_t{1} << 26))
            return "the image is too large to scale";
        return {};
    });
    if (!error.empty()) return {{}, error};
    return {EncodeIcon(IconFromRgba(image, options)), {}};
}

Converted IconToPng(const std::string& iconFile) {
    const DecodedIcon icon = DecodeIcon(iconFile);
    if (icon.problem) return {{}, IconProblemText(*icon.problem)};
    const auto colours = ScreenColours();
    png_image writer;
    // libpng requires the fields not set below, its opaque pointer among them, to be zero.
    std::memset(&writer, 0, sizeof writer);
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(icon.image.width);
    writer.height = static_cast<png_uint_32>(icon.image.height);
    // The pixels are one-byte indexes into `colours`, which holds three bytes for each entry.
    writer.format = PNG_FORMAT_RGB_COLORMAP;
    writer.colormap_entries = 16;
    png_alloc_size_t size = 0;
    // This first call only measures, so that the buffer can be allocated before the second call
    // writes. A row stride of 0 means rows without padding.
    if (!png_image_write_get_memory_size(writer, size, 0, icon.image.pixels.data(), 0,
                                         colours.data()))
        return {{}, std::string("cannot make the PNG (") + writer.message + ")"};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&writer, bytes.data(), &size, 0, icon.image.pixels.data(), 0,
                                   colours.data()))
        return {{}, std::string("cannot make the PNG (") + writer.message + ")"};
    bytes.resize(size);
    return {bytes, {}};
}

}  // namespace zrn
