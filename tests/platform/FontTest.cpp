// SPDX-License-Identifier: MIT
// The adapter font against the console font it is built from, and its Unicode table.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/Font.h"
#include "platform/KeyMap.h"

namespace zrn {
namespace {

// The font file as the build found it: glyphs and, per glyph, the Unicode
// characters it stands for (the PSF1 Unicode table).
struct ConsoleFont {
    std::vector<uint8_t> glyphs;
    std::vector<std::set<char32_t>> characters;
};

ConsoleFont ReadConsoleFont() {
    ConsoleFont font;
    gzFile in = gzopen(ZRN_FONT_FILE, "rb");
    if (!in) return font;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    gzclose(in);
    const size_t count = (bytes[2] & 1) ? 512 : 256;
    const size_t table = 4 + count * 16;
    if (bytes.size() < table) return font;
    font.glyphs.assign(bytes.begin() + 4, bytes.begin() + static_cast<long>(table));
    if (!(bytes[2] & 2)) return font;
    std::set<char32_t> current;
    bool sequence = false;
    for (size_t at = table; at + 1 < bytes.size(); at += 2) {
        const char32_t value = bytes[at] | (bytes[at + 1] << 8);
        if (value == 0xFFFF) {
            font.characters.push_back(current);
            current.clear();
            sequence = false;
        } else if (value == 0xFFFE) {
            sequence = true;  // combining sequences follow; single characters are enough here
        } else if (!sequence) {
            current.insert(value);
        }
    }
    return font;
}

TEST(Font, IsTheConsoleFontsDefaultGlyphsInCodePage437Order) {
    const ConsoleFont font = ReadConsoleFont();
    ASSERT_GE(font.glyphs.size(), 256u * 16) << ZRN_FONT_FILE;
    ASSERT_EQ(font.characters.size() >= 256, true) << "the font has no Unicode table";
    EXPECT_EQ(std::memcmp(AdapterFont(), font.glyphs.data(), 256 * 16), 0);
    // Every printable code shows the character code page 437 gives it.
    for (int code = 32; code <= 255; ++code) {
        if (code == 127) continue;
        const char32_t character = UnicodeFromCp437(static_cast<uint8_t>(code));
        EXPECT_EQ(font.characters[static_cast<size_t>(code)].count(character), 1u)
            << "glyph " << code << " is not U+" << std::hex << static_cast<uint32_t>(character);
    }
}

TEST(Font, GlyphOneThirtyIsASmallEWithAcute) {
    // Rows 1 to 11: the accent leaning right above an "e".
    const char* const rows[] = {
        "....##..", "...##...", "..##....", "........", ".#####..", "##...##.",
        "#######.", "##......", "##......", "##...##.", ".#####..",
    };
    const uint8_t* glyph = AdapterFont() + 130 * 16;
    for (int r = 0; r < 11; ++r) {
        std::string row;
        for (int k = 0; k < 8; ++k) row += (glyph[r + 1] & (0x80 >> k)) ? '#' : '.';
        EXPECT_EQ(row, rows[r]) << "row " << r + 1;
    }
    EXPECT_EQ(glyph[0], 0);
    EXPECT_EQ(glyph[15], 0);
}

}  // namespace
}  // namespace zrn
