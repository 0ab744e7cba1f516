// SPDX-License-Identifier: MIT
// Reading the number at the start of a script argument.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "script/Numbers.h"

namespace zrn {

namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Most arguments are short integers written as they are; those need none
// of the general reading below. Nothing when the text goes on as a number.
std::optional<double> ReadPlainInteger(const std::string& text, size_t pos) {
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative || (pos < text.size() && text[pos] == '+')) ++pos;
    const size_t digitsStart = pos;
    int64_t value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && pos - digitsStart < 15)
        value = value * 10 + (text[pos++] - '0');
    if (pos == digitsStart) return std::nullopt;
    if (pos < text.size()) {
        const char next = text[pos];
        if (IsDigit(next) || IsSkipped(next) || next == '.' || next == 'E' || next == 'e' ||
            next == 'D' || next == 'd')
            return std::nullopt;
    }
    return static_cast<double>(negative ? -value : value);
}

}  // namespace

// Blanks are not skipped after the ampersand; too many digits saturate
// rather than wrap, and the caller's rounding clamps them anyway.
double ReadRadixInteger(std::string_view text, size_t& pos, size_t& digits) {
    int radix = 8;
    if (pos < text.size() && (text[pos] == 'H' || text[pos] == 'h')) {
        radix = 16;
        ++pos;
    } else if (pos < text.size() && (text[pos] == 'O' || text[pos] == 'o')) {
        ++pos;
    }
    double value = 0;
    digits = 0;
    for (; pos < text.size(); ++pos, ++digits) {
        const int digit = HexValue(text[pos]);
        if (digit < 0 || digit >= radix) break;
        value = value * radix + digit;
    }
    return value;
}

double ReadNumber(const std::string& text) {
    size_t pos = 0;
    auto skip = [&] {
        while (pos < text.size() && IsSkipped(text[pos])) ++pos;
    };
    skip();
    if (pos < text.size() && text[pos] == '&') {
        size_t digits = 0;
        return ReadRadixInteger(text, ++pos, digits);
    }
    if (const std::optional<double> plain = ReadPlainInteger(text, pos)) return *plain;

    // The number is copied without its blanks, so that the reader below
    // reads exactly the characters that form it.
    std::string clean;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') clean += '-';
        ++pos;
        skip();
    }
    bool anyDigit = false, seenPoint = false, seenSignificant = false;
    // Decimal order of the first significant digit, to tell an overflow
    // from an underflow when the value is out of range.
    long order = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsSkipped(c)) continue;
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0' && !seenSignificant) {
                seenSignificant = true;
                if (seenPoint) --order;
            } else if (seenSignificant && !seenPoint) {
                ++order;
            } else if (!seenSignificant && seenPoint) {
                --order;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        clean += c;
    }
    if (!anyDigit) return 0;

    long exponent = 0;
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        size_t at = pos + 1;
        while (at < text.size() && IsSkipped(text[at])) ++at;
        std::string exponentText;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponentText += text[at++];
        bool exponentDigits = false;
        for (; at < text.size(); ++at) {
            if (IsSkipped(text[at])) continue;
            if (!IsDigit(text[at])) break;
            exponentDigits = true;
            const bool leadingZero =
                text[at] == '0' &&
                (exponentText.empty() || exponentText == "-" || exponentText == "+");
            if (!leadingZero && exponentText.size() < 12) exponentText += text[at];
        }
        if (exponentDigits) {
            const size_t signLength = (!exponentText.empty() && !IsDigit(exponentText[0])) ? 1 : 0;
            if (exponentText.size() == signLength) exponentText += '0';  // all zeros
            clean += 'e';
            clean += exponentText;
            std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                            exponentText.data() + exponentText.size(), exponent);
        }
    }

    // strtod, in the C locale the program never leaves, reads these digits
    // exactly as from_chars would; not every C++ library has from_chars for
    // doubles. Only a result beyond the doubles counts as out of range: a
    // tiny one keeps its subnormal value.
    errno = 0;
    double value = std::strtod(clean.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0)) {
        const bool negative = clean[0] == '-';
        const bool huge = order + exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    }
    return value;
}

bool BeginsWithNumber(const std::string& text) {
    size_t pos = 0;
    auto skip = [&] {
        while (pos < text.size() && IsSkipped(text[pos])) ++pos;
    };
    skip();
    if (pos < text.size() && text[pos] == '&') return true;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    skip();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        skip();
    }
    return pos < text.size() && IsDigit(text[pos]);
}

}  // namespace zrn
