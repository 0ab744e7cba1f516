// SPDX-License-Identifier: MIT
// The page's paletted PNG encoder: deflate's stored blocks, so no zlib is needed.
#include <array>
#include <cstdio>
#include <string>

#include "platform/picture/FrameConvert.h"
#include "platform/picture/Screenshot.h"

namespace zrn {

namespace {

// Stored blocks hold at most this many bytes each.
constexpr size_t kStoredBlockBytes = 65535;

// Each table entry is the result of pushing one byte value through eight shift steps, so the loop
// below handles a byte per lookup. Starting at `from` lets the caller leave out what precedes the
// checked bytes.
uint32_t Crc32(const std::string& bytes, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        // Reducing both sums at every byte keeps them below 65521, so neither can overflow and
        // each fits its 16-bit half of the result.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because a PNG chunk's CRC covers the type and data but
    // not the length.
    const size_t typeAt = out.size();
    out += type;
    out += data;
    AppendBigEndian(out, Crc32(out, typeAt));
}

// A zlib stream of stored blocks.
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // The body runs at least once, so empty input still gets the final block that ends the stream.
    // An input of 70000 bytes gives a block of 65535 and a last one of 4465.
    do {
        const size_t length = std::min(kStoredBlockBytes, raw.size() - at);
        const bool last = at + length == raw.size();
        // The low bit marks the final block and the zero type bits above it mean stored. The
        // length follows, low byte first, and then its complement, which decoders check.
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    AppendBigEndian(out, Adler32(raw));
    return out;
}

}  // namespace

bool WritePalettedPng(const std::string& hostPath, const std::vector<uint8_t>& pixels, int width,
                      int height, const std::array<Rgb6, 16>& colours) {
    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length is needed because the literal holds zero bytes, and the string would
    // otherwise stop at the first of them.
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, no interlace
    std::string palette;
    for (const Rgb6& c : colours) {
        palette += static_cast<char>(Level8(c.red));
        palette += static_cast<char>(Level8(c.green));
        palette += static_cast<char>(Level8(c.blue));
    }
    std::string raw;
    // Each row takes one extra byte for its filter type, so 720x400 pixels make 721 * 400 = 288400
    // bytes.
    raw.reserve(static_cast<size_t>(width + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y) * width]),
                   static_cast<size_t>(width));
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    // PNG requires the palette to come before the image data, and IEND to be last.
    AppendChunk(png, "PLTE", palette);
    AppendChunk(png, "IDAT", StoredZlib(raw));
    AppendChunk(png, "IEND", "");

    std::FILE* out = std::fopen(hostPath.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // The file is closed even after a short write. Closing flushes buffered bytes and can itself
    // fail, so both results count.
    return std::fclose(out) == 0 && written;
}

}  // namespace zrn
