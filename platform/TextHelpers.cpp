// SPDX-License-Identifier: MIT
// The small helpers every layer uses, in one place so that no copy drifts.
#include "platform/TextHelpers.h"

#include <cmath>

#include "platform/FloatMath.h"

namespace zrn {

// Works on its own by-value copy, one byte at a time, so the length stays the same and bytes
// outside a-z, UTF-8 sequences included, pass through unchanged.
std::string UpperCase(std::string text) {
    for (char& c : text) c = UpperLetter(c);
    return text;
}

std::string LowerCase(std::string text) {
    for (char& c : text) c = LowerLetter(c);
    return text;
}

size_t FindFolded(std::string_view text, std::string_view search, size_t from) {
    bool letter = false;
    for (const char c : search) letter = letter || LowerLetter(c) != UpperLetter(c);
    // An empty search has no letters either, so it leaves here and search[0] below always exists.
    if (!letter) return text.find(search, from);
    const char first = LowerLetter(search[0]);
    for (size_t at = from; at + search.size() <= text.size(); ++at) {
        if (LowerLetter(text[at]) != first) continue;
        size_t i = 1;
        while (i < search.size() && LowerLetter(text[at + i]) == LowerLetter(search[i])) ++i;
        if (i == search.size()) return at;
    }
    return std::string_view::npos;
}

void AppendJsonString(std::string& out, std::string_view text, JsonBytes bytes) {
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    // Unsigned, because a signed byte from 0x80 up would be negative and pass the c < 0x20 test.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c < 0x80 || bytes == JsonBytes::Utf8) {
            out += static_cast<char>(c);
        } else {
            // Two-byte UTF-8 for U+0080-U+00FF: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '"';
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, at - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        start = at + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

int16_t RoundToInt(double value) {
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfEven(value);
    if (rounded <= -32768.0) return -32768;
    if (rounded >= 32767.0) return 32767;
    return static_cast<int16_t>(rounded);
}

int HalfToEven(int twice) {
    // Division truncates toward zero, so negatives need their own form to round down: -3 gives -2,
    // which is even and stays; -1 gives -1, which is odd and becomes 0.
    const int floorHalf = (twice >= 0) ? twice / 2 : -((1 - twice) / 2);
    if (twice % 2 == 0) return floorHalf;
    // An odd numerator lies exactly between floorHalf and floorHalf + 1.
    return (floorHalf % 2 == 0) ? floorHalf : floorHalf + 1;
}

}  // namespace zrn
