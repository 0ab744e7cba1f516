// SPDX-License-Identifier: MIT
// Palette indices to ARGB8888: a 16-entry lookup, vectorised where the CPU allows.
#include "platform/picture/FrameConvert.h"

#include <cstring>

#include "platform/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZRN_HAVE_SSSE3_PATH 1
#endif

namespace zrn {

// Turns palette indices into 32-bit pixels in two stages. ToArgb widens the 16 colour registers
// into opaque words once, and ConvertFrame then uses those words as a lookup table for every row.
// It picks one row converter per call, and the SSSE3 one hands the pixels left over at the end of
// a row to the plain one, so both must give the same result for every index.
ArgbPalette ToArgb(const std::array<Rgb6, 16>& palette) {
    ArgbPalette argb{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgb6& c = palette[i];
        // Red 63, green 32 and blue 0 widen to 255, 130 and 0, giving 0xFFFF8200.
        argb[i] = 0xFF000000u | (uint32_t{Level8(c.red)} << 16) | (uint32_t{Level8(c.green)} << 8) |
                  Level8(c.blue);
    }
    return argb;
}

namespace {

void ConvertRowPlain(const uint8_t* in, int width, const ArgbPalette& palette, uint32_t* out) {
    for (int x = 0; x < width; ++x) out[x] = palette[in[x] & 15];
}

#ifdef ZRN_HAVE_SSSE3_PATH
// Sixteen pixels a step: one byte shuffle per colour channel looks all
// sixteen up at once, then the channels are interleaved into B,G,R,A bytes.
__attribute__((target("ssse3"))) void ConvertRowSsse3(const uint8_t* in, int width,
                                                      const ArgbPalette& palette, uint32_t* out) {
    alignas(16) uint8_t blue[16], green[16], red[16];
    for (int i = 0; i < 16; ++i) {
        // The byte shuffle looks up single bytes, so the palette is split into one 16-byte table
        // per channel; the casts keep the low byte of each shifted word.
        blue[i] = static_cast<uint8_t>(palette[static_cast<size_t>(i)]);
        green[i] = static_cast<uint8_t>(palette[static_cast<size_t>(i)] >> 8);
        red[i] = static_cast<uint8_t>(palette[static_cast<size_t>(i)] >> 16);
    }
    const __m128i tableB = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
    const __m128i tableG = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
    const __m128i tableR = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
    // The shuffle yields zero for an index byte with its top bit set. Masking to four bits first
    // makes such a byte wrap modulo 16, as in the plain converter.
    const __m128i low4 = _mm_set1_epi8(15);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i index =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), low4);
        const __m128i b = _mm_shuffle_epi8(tableB, index);
        const __m128i g = _mm_shuffle_epi8(tableG, index);
        const __m128i r = _mm_shuffle_epi8(tableR, index);
        // On this little-endian CPU the word 0xAARRGGBB lies in memory as B, G, R, A. Blue is
        // paired with green and red with alpha, and the 16-bit unpacks below join the pairs into
        // whole pixels, in order: 0 to 3, 4 to 7, 8 to 11, 12 to 15.
        const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
        const __m128i raLow = _mm_unpacklo_epi8(r, alpha), raHigh = _mm_unpackhi_epi8(r, alpha);
        __m128i* o = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(o + 0, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    // A width of 40 takes two vector steps and leaves 8 pixels here; a width below 16 is done here
    // entirely.
    ConvertRowPlain(in + x, width - x, palette, out + x);
}

#endif

}  // namespace

void ConvertFrame(const uint8_t* indices, int width, int height, const ArgbPalette& palette,
                  void* out, int pitchBytes) {
    auto convertRow = ConvertRowPlain;
#ifdef ZRN_HAVE_SSSE3_PATH
    // The SSSE3 function holds instructions that older CPUs fault on, so it may be chosen only
    // after this check.
    if (CpuHasSsse3()) convertRow = ConvertRowSsse3;
#endif
    uint8_t* row = static_cast<uint8_t*>(out);
    for (int y = 0; y < height; ++y, row += pitchBytes) {
        convertRow(indices + static_cast<size_t>(y) * width, width, palette,
                   reinterpret_cast<uint32_t*>(row));
    }
}

}  // namespace zrn
