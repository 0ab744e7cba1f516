// SPDX-License-Identifier: MIT
// CALC's arithmetic: expressions of numbers, operators and parentheses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrn {

// The value of an expression: numbers as numeric arguments write them
// (12, 2.5, 1.5E3, &HFF, &O17, &17) with their fractions and no 16-bit
// limit; ^ first, then a leading minus, then * and /, then \ (whole-number
// division), then MOD, then + and -, left to right within each; blanks
// anywhere between. Nothing for a text that is no expression, a division
// by zero, or a value beyond the doubles.
std::optional<double> EvaluateExpression(std::string_view text);

// The value of a text that is one number and nothing else (a sign allowed,
// blanks around it); nothing otherwise.
std::optional<double> WholeNumber(std::string_view text);

// As C's "%.10g" writes it ("212", "37.77777778", "1e+12"), without "-0".
std::string FormatNumber(double value);

}  // namespace zrn
