// SPDX-License-Identifier: MIT
// The TEXT statements: lengths, parts, searches, replacements, letter case,
// fixed decimals, number tests and lists, each setting its first argument.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/TextHelpers.h"
#include "script/Expression.h"
#include "script/Statements.h"
#include "script/Text.h"
#include "script/Variables.h"

namespace zrn {

namespace {

constexpr char kDefaultSeparator = '|';
constexpr int kMostDecimals = 10;

std::string_view Set(const Statement& statement, const std::string& value) {
    return SetVariable(statement.args[1], value) ? "" : kBadVariableName;
}

bool Given(const Statement& statement, int argument) { return statement.argumentCount >= argument; }

// A list's separator: the first character of argument `argument`, "|" when
// none is given.
char SeparatorOf(const Statement& statement, int argument) {
    const std::string& given = statement.args[static_cast<size_t>(argument)];
    return Given(statement, argument) && !given.empty() ? given[0] : kDefaultSeparator;
}

struct ItemSpan {
    size_t begin, end;  // the item's characters
};

// Item n (1-based) of a list; nothing when the list has no such item.
std::optional<ItemSpan> FindItem(const std::string& list, int n, char separator) {
    if (list.empty() || n < 1) return std::nullopt;
    size_t begin = 0;
    for (int item = 1; item < n; ++item) {
        const size_t next = list.find(separator, begin);
        if (next == std::string::npos) return std::nullopt;
        begin = next + 1;
    }
    const size_t end = list.find(separator, begin);
    return ItemSpan{begin, end == std::string::npos ? list.size() : end};
}

}  // namespace

size_t FindFoldedText(const std::string& text, const std::string& part) {
    if (part.empty()) return 0;
    const size_t at = FindFolded(text, part);
    return at == std::string::npos ? 0 : at + 1;
}

std::string ReplaceExact(const std::string& text, const std::string& old,
                         const std::string& replacement) {
    if (old.empty()) return text;
    std::string result;
    size_t from = 0;
    for (size_t at; (at = text.find(old, from)) != std::string::npos; from = at + old.size())
        result.append(text, from, at - from).append(replacement);
    return result.append(text, from, std::string::npos);
}

std::optional<std::string> FixedDecimals(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > kMostDecimals) return std::nullopt;
    // Rounded from the value's 15 significant digits, as a person reads
    // it, so 2.675 with 2 decimals gives 2.68 though the double is just below.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, 14);
    int integerDigits = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    if (integerDigits < 1) {
        digits.insert(0, static_cast<size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    // A leading 0 takes the carry of a rounding up (9.99 to 10.0).
    digits.insert(0, 1, '0');
    ++integerDigits;
    const size_t keep = static_cast<size_t>(integerDigits + decimals);
    if (digits.size() < keep) {
        digits.append(keep - digits.size(), '0');
    } else if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';  // halves away from zero
        digits.resize(keep);
        for (size_t i = keep; up && i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
    }
    std::string whole = digits.substr(0, static_cast<size_t>(integerDigits));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string text = whole;
    if (decimals > 0) text += "." + digits.substr(static_cast<size_t>(integerDigits));
    // No "-0": a value that rounds to nothing has no sign.
    if (std::signbit(value) && digits.find_first_not_of('0') != std::string::npos)
        text.insert(0, 1, '-');
    return text;
}

std::string_view TextLenStatement(const Statement& statement, int) {
    return Set(statement, std::to_string(statement.args[2].size()));
}

std::string_view TextMidStatement(const Statement& statement, int) {
    const std::string& text = statement.args[2];
    const int start = NumberArgument(statement, 3);
    const int count = Given(statement, 4) ? NumberArgument(statement, 4) : 0;
    const bool inRange = start >= 1 && static_cast<size_t>(start) <= text.size() &&
                         (!Given(statement, 4) || count >= 1);
    if (!inRange) return Set(statement, "");
    const size_t from = static_cast<size_t>(start - 1);
    return Set(statement, Given(statement, 4) ? text.substr(from, static_cast<size_t>(count))
                                              : text.substr(from));
}

std::string_view TextFindStatement(const Statement& statement, int) {
    return Set(statement, std::to_string(FindFoldedText(statement.args[2], statement.args[3])));
}

std::string_view TextReplaceStatement(const Statement& statement, int) {
    return Set(statement, ReplaceExact(statement.args[2], statement.args[3], statement.args[4]));
}

std::string_view TextUpperStatement(const Statement& statement, int) {
    return Set(statement, UpperCase(statement.args[2]));
}

std::string_view TextLowerStatement(const Statement& statement, int) {
    return Set(statement, LowerCase(statement.args[2]));
}

std::string_view TextTrimStatement(const Statement& statement, int) {
    return Set(statement, TrimBlanks(statement.args[2]));
}

// A number CALC cannot read, or decimals outside 0 to 10, is a mistake as
// CALC's are: the variable is left empty and the sub ends.
std::string_view TextFormatStatement(const Statement& statement, int fileNumber) {
    const std::optional<double> value = WholeNumber(statement.args[2]);
    const std::optional<double> decimals = WholeNumber(statement.args[3]);
    std::optional<std::string> text;
    if (value && decimals && *decimals == std::floor(*decimals) && *decimals >= 0 &&
        *decimals <= kMostDecimals)
        text = FixedDecimals(*value, static_cast<int>(*decimals));
    if (!SetVariable(statement.args[1], text.value_or(""))) return kBadVariableName;
    if (!text)
        ScriptMistake("TEXT.FORMAT cannot work it out", "TEXT.FORMAT cannot work this out in",
                      MistakeFileName(fileNumber));
    return {};
}

std::string_view TextIsNumStatement(const Statement& statement, int) {
    return Set(statement, WholeNumber(statement.args[2]) ? "-1" : "0");
}

std::string_view TextItemStatement(const Statement& statement, int) {
    const std::string& list = statement.args[2];
    const std::optional<ItemSpan> item =
        FindItem(list, NumberArgument(statement, 3), SeparatorOf(statement, 4));
    return Set(statement, item ? list.substr(item->begin, item->end - item->begin) : "");
}

std::string_view TextCountStatement(const Statement& statement, int) {
    const std::string& list = statement.args[2];
    const char separator = SeparatorOf(statement, 3);
    size_t count = 0;
    if (!list.empty()) {
        count = 1;
        for (char c : list) count += c == separator ? 1 : 0;
    }
    return Set(statement, std::to_string(count));
}

std::string_view TextDeleteStatement(const Statement& statement, int) {
    std::string list = statement.args[2];
    const std::optional<ItemSpan> item =
        FindItem(list, NumberArgument(statement, 3), SeparatorOf(statement, 4));
    if (item) {
        // The item goes with the separator after it, or the last one with the one before it.
        if (item->end < list.size())
            list.erase(item->begin, item->end + 1 - item->begin);
        else
            list.erase(item->begin == 0 ? 0 : item->begin - 1);
    }
    return Set(statement, list);
}

}  // namespace zrn
