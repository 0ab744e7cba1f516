// SPDX-License-Identifier: MIT
// The small helpers every layer uses: case folding of the 26 letters (never
// the locale's), JSON strings, the lines of a text, rounding halves to even.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

constexpr char LowerLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCase(std::string text);  // a-z only
std::string LowerCase(std::string text);  // A-Z only
// Where `search` first stands in `text` at or after `from`, letter case
// (A-Z) aside; npos when nowhere.
size_t FindFolded(std::string_view text, std::string_view search, size_t from = 0);

// How the bytes of a text become a JSON string's characters: each byte the
// code point U+0000-U+00FF (so that Latin-1 decoding gives the bytes back),
// or passed on as the UTF-8 they already are. Quotes, backslashes and
// control codes are escaped either way.
enum class JsonBytes { CodePoints, Utf8 };
void AppendJsonString(std::string& out, std::string_view text, JsonBytes bytes);

// A text's lines as the shell reads a script: CR LF, CR or LF ends a line;
// a last line without an end counts, an end at the very end adds none.
std::vector<std::string> SplitLines(std::string_view text);

// Nearest integer, halves to even, clamped to the 16-bit range (NaN gives 0).
int16_t RoundToInt(double value);
// twice / 2 to the nearest integer, an exact half going to the even
// neighbour. Plain int: caption widths are not bounded to 16 bits.
int HalfToEven(int twice);

}  // namespace zrn
