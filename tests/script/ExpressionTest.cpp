// SPDX-License-Identifier: MIT
// CALC's arithmetic and IF's numbers: tables of texts and what they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "script/Expression.h"

namespace zrn::test {
namespace {

TEST(Expression, ValuesAsCalcWritesThem) {
    struct Case {
        std::string expression;
        std::string result;  // "" for no answer
    };
    const std::vector<Case> cases = {
        {"100 * 9 / 5 + 32", "212"},
        {"(100 - 32) * 5 / 9", "37.77777778"},
        {"1E6 * 1E6", "1e+12"},
        // Every form of a number, fractions kept and no 16-bit limit.
        {"-2.5", "-2.5"},
        {"1.5E3", "1500"},
        {"1.5d3", "1500"},
        {"&HFF + &O17 + &17", "285"},
        {"&hffff", "65535"},
        {"40000 * 2", "80000"},
        {".5 + 2.", "2.5"},
        // ^ before a leading minus, before * /, before \, before MOD, before + -.
        {"-2 ^ 2", "-4"},
        {"2 ^ -1", "0.5"},
        {"2 ^ 3 ^ 2", "64"},
        {"2 + 3 * 4", "14"},
        {"7 \\ 2 * 2", "1"},
        {"10 - 4 - 3", "3"},
        {"12 / 2 / 3", "2"},
        {"7 MOD 4 \\ 2", "1"},
        {"1 + 7 mod 4", "4"},
        {"2 * (3 + 4)", "14"},
        {"--3", "3"},
        {"+4", "4"},
        // \ and MOD round both sides first, halves to even, and keep the dividend's sign.
        {"7.6 \\ 2.4", "4"},
        {"-7 \\ 2", "-3"},
        {"-7 MOD 3", "-1"},
        {"2.5 MOD 2", "0"},
        {"5MOD3", "2"},
        {"0 * -1", "0"},
        {"   3   ", "3"},
        // No answer: division by zero, values beyond the doubles, not an expression.
        {"1 / 0", ""},
        {"5 \\ 0.4", ""},
        {"5 MOD 0", ""},
        {"0 ^ -1", ""},
        {"(-8) ^ (1 / 3)", ""},
        {"1E400", ""},
        {"1E300 * 1E300", ""},
        {"", ""},
        {"abc", ""},
        {"1 2", ""},
        {"2 +", ""},
        {"(1 + 2", ""},
        {"1 + 2)", ""},
        {"2E", ""},
        {"&H", ""},
        {"&O9", ""},
        {"5 MODE 3", ""},
        {"3 % 2", ""},
        {std::string(300, '(') + "1" + std::string(300, ')'), ""},
        {std::string(100, '(') + "1" + std::string(100, ')'), "1"},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = EvaluateExpression(c.expression);
        EXPECT_EQ(value ? FormatNumber(*value) : "", c.result) << c.expression.substr(0, 40);
    }
}

// Whole numbers are read and written without strtod and printf: the same
// values and texts as theirs, at the edges of that shortcut too.
TEST(Expression, WholeNumbersReadAndWrittenAsTheCLibraryDoes) {
    for (const double value :
         {0.0, 1.0, -1.0, 7.0, 65535.0, 9999999999.0, -9999999999.0, 1e10, -1e10, 12345678901.0,
          0.5, -2.5, 1e15, 123456789012345.0, 999999999999999.0, 1e16, 4503599627370497.0}) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", value);
        EXPECT_EQ(FormatNumber(value), text) << value;
    }
    for (const std::string digits : {"0", "7", "000123", "999999999999999", "1000000000000000",
                                     "9007199254740993", "123456789012345678901234567890"}) {
        const std::optional<double> value = EvaluateExpression(digits);
        ASSERT_TRUE(value) << digits;
        EXPECT_EQ(*value, std::strtod(digits.c_str(), nullptr)) << digits;
    }
}

TEST(Expression, WholeNumbersForComparisons) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"12", 12}, {"  -7 ", -7}, {"+1.5E3", 1500}, {"&HFF", 255}, {"12abc", {}}, {"", {}},
        {"  ", {}}, {"1 2", {}},   {"- 5", {}},      {"1+1", {}},   {"abc", {}},   {".", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace zrn::test
