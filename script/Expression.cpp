// SPDX-License-Identifier: MIT
// CALC's arithmetic: a recursive descent over the expression's text.
#include "script/Expression.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/FloatMath.h"
#include "script/Numbers.h"

namespace zrn {

namespace {

// Deeper nesting than any expression a person writes; it keeps the
// evaluator's own stack bounded whatever the text.
constexpr int kMostNesting = 200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads one number without a sign at `at`, moving past it.
std::optional<double> ReadLiteral(std::string_view text, size_t& at) {
    if (at < text.size() && text[at] == '&') {
        size_t pos = at + 1, digits = 0;
        const double value = ReadRadixInteger(text, pos, digits);
        if (digits == 0) return std::nullopt;
        at = pos;
        return value;
    }
    std::string clean;
    size_t pos = at;
    bool anyDigit = false;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, anyDigit = true) clean += text[pos];
    if (pos < text.size() && text[pos] == '.') {
        clean += text[pos++];
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, anyDigit = true) clean += text[pos];
    }
    if (!anyDigit) return std::nullopt;
    // An exponent counts only with digits; "2E" leaves the E unread.
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        size_t exponent = pos + 1;
        std::string part = "e";
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            part += text[exponent++];
        const size_t digits = exponent;
        for (; exponent < text.size() && IsDigit(text[exponent]); ++exponent)
            part += text[exponent];
        if (exponent > digits) {
            clean += part;
            pos = exponent;
        }
    }
    at = pos;
    // A whole number of up to 15 digits is exact as a double: no strtod,
    // whose long double arithmetic is slow where long double is emulated
    // (the page).
    if (clean.size() <= 15 && clean.find_first_not_of("0123456789") == std::string::npos) {
        int64_t whole = 0;
        for (const char c : clean) whole = whole * 10 + (c - '0');
        return static_cast<double>(whole);
    }
    return std::strtod(clean.c_str(), nullptr);
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<double> Whole() {
        const std::optional<double> value = Sum();
        Skip();
        // Anything left over spoils the answer: "2 3" stops after the 2 and gives nothing.
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void Skip() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    bool Take(char c) {
        Skip();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool TakeMod() {
        Skip();
        if (at_ + 3 > text_.size()) return false;
        // Clearing bit 0x20 turns a small letter into its capital, so "mod" and "Mod" match too.
        for (size_t i = 0; i < 3; ++i)
            if ((text_[at_ + i] & ~0x20) != "MOD"[i]) return false;
        // A letter or underscore right after makes it a longer word, such as MODE. A digit may
        // follow: "7 MOD2" is 1.
        if (at_ + 3 < text_.size() && (IsLetter(text_[at_ + 3]) || text_[at_ + 3] == '_'))
            return false;
        at_ += 3;
        return true;
    }
    // Every value made must be a real number: an overflow or 0 / 0 is no answer.
    static std::optional<double> Finite(double value) {
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }

    std::optional<double> Sum() {
        std::optional<double> value = Modulo();
        // Looping, rather than recursing on the right side, groups from the left: 10-3-2 is 7-2 =
        // 5.
        while (value) {
            if (Take('+')) {
                const auto right = Modulo();
                value = right ? Finite(*value + *right) : std::nullopt;
            } else if (Take('-')) {
                const auto right = Modulo();
                value = right ? Finite(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    // \ and MOD work on whole numbers: both sides are rounded first.
    std::optional<double> Modulo() {
        std::optional<double> value = WholeQuotient();
        while (value && TakeMod()) {
            const auto right = WholeQuotient();
            if (!right || RoundHalfEven(*right) == 0) return std::nullopt;
            value = Finite(Remainder(RoundHalfEven(*value), RoundHalfEven(*right)));
        }
        return value;
    }

    std::optional<double> WholeQuotient() {
        std::optional<double> value = Product();
        while (value && Take('\\')) {
            const auto right = Product();
            if (!right || RoundHalfEven(*right) == 0) return std::nullopt;
            value = Finite(std::trunc(RoundHalfEven(*value) / RoundHalfEven(*right)));
        }
        return value;
    }

    std::optional<double> Product() {
        std::optional<double> value = Negation();
        while (value) {
            if (Take('*')) {
                const auto right = Negation();
                value = right ? Finite(*value * *right) : std::nullopt;
            } else if (Take('/')) {
                const auto right = Negation();
                value = right && *right != 0 ? Finite(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    // A sign before what `operand` reads, as often as it is written.
    std::optional<double> Signed(std::optional<double> (Parser::*operand)()) {
        // Every sign and every parenthesis adds a level, so 199 nested parentheses around a number
        // pass and 200 fail. The early return leaves the depth raised, which does no harm because
        // the failure ends the whole parse.
        if (++depth_ > kMostNesting) return std::nullopt;
        std::optional<double> value;
        if (Take('-')) {
            value = Signed(operand);
            if (value) value = -*value;
        } else if (Take('+')) {
            value = Signed(operand);
        } else {
            value = (this->*operand)();
        }
        --depth_;
        return value;
    }

    // A leading sign binds less tightly than ^: -2^2 is -4.
    std::optional<double> Negation() { return Signed(&Parser::Power); }

    std::optional<double> Power() {
        std::optional<double> value = Atom();
        while (value && Take('^')) {
            // What follows ^ may carry its own sign: 2^-1 is 0.5.
            const auto right = Signed(&Parser::Atom);
            value = right ? Finite(zrn::Power(*value, *right)) : std::nullopt;
        }
        return value;
    }

    std::optional<double> Atom() {
        if (Take('(')) {
            // Every level passes through Negation, which counts it.
            const std::optional<double> value = Sum();
            if (!value || !Take(')')) return std::nullopt;
            return value;
        }
        Skip();
        const std::optional<double> literal = ReadLiteral(text_, at_);
        // strtod gives infinity for a literal such as 1E999, so literals need the check too.
        return literal ? Finite(*literal) : std::nullopt;
    }

    std::string_view text_;
    size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<double> EvaluateExpression(std::string_view text) { return Parser(text).Whole(); }

std::optional<double> WholeNumber(std::string_view text) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    // One sign is allowed, directly before the number: "- 5" and "--5" are not numbers here,
    // though EvaluateExpression takes both.
    const bool negative = text[at] == '-';
    if (negative || text[at] == '+') ++at;
    const std::optional<double> value = ReadLiteral(text, at);
    if (!value || text.find_first_not_of(' ', at) != std::string_view::npos) return std::nullopt;
    return negative ? -*value : *value;
}

std::string FormatNumber(double value) {
    if (value == 0) value = 0;  // no "-0"
    // A whole number below 1e10 is what %.10g prints without an exponent:
    // its digits, with no printf (its long double arithmetic is slow where
    // long double is emulated, the page).
    if (value > -1e10 && value < 1e10) {
        const auto whole = static_cast<int64_t>(value);
        if (static_cast<double>(whole) == value) return std::to_string(whole);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace zrn
