// SPDX-License-Identifier: MIT
// Text between the system's code page 437 and the page's UTF-8.
#include "platform/KeyMap.h"
#include "platform/web/Page.h"

namespace zrn {

// Encodes text for the page as UTF-8. Utf8 chooses one to four bytes by the size of the code
// point, and Utf8FromCp437 maps each byte to Unicode and appends its encoding, so the result can
// be longer than the input.
std::string Utf8(char32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+2500 becomes E2 94 80: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

std::string Utf8FromCp437(const std::string& text) {
    std::string out;
    // Read as unsigned, so that bytes from 128 up do not turn negative where char is signed.
    for (unsigned char c : text) out += Utf8(UnicodeFromCp437(c));
    return out;
}

}  // namespace zrn
