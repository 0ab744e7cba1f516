// SPDX-License-Identifier: MIT
// Numbers of the script language: reading and rounding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TextHelpers.h"

namespace zrn {

// The number at the start of a text; 0 when none begins there.
double ReadNumber(const std::string& text);
// Whether a number begins there at all: ReadNumber gives 0 for "0" and for "abc".
bool BeginsWithNumber(const std::string& text);
// The integer after an "&" at `pos`: H and hexadecimal digits, or O (or
// neither) and octal digits; `pos` moves past it and `digits` says how many
// digits it had (0 gives 0).
double ReadRadixInteger(std::string_view text, size_t& pos, size_t& digits);

// A text of one to four decimal digits and nothing else: its value, which
// is what ReadNumber and RoundToInt make of it. Nothing for any other text.
inline std::optional<int> ShortDigits(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace zrn
