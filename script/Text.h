// SPDX-License-Identifier: MIT
// The text work of the TEXT statements, for them and their tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zrn {

// The 1-based place of the first `part` in `text`, letter case (A-Z)
// ignored; 0 when it is absent or empty.
size_t FindFoldedText(const std::string& text, const std::string& part);
// Every `old` replaced, exact case, left to right, not looked at again; an
// empty `old` changes nothing.
std::string ReplaceExact(const std::string& text, const std::string& old,
                         const std::string& replacement);
// `value` with exactly `decimals` (0 to 10) decimals, halves away from
// zero, "-0" written "0"; nothing for decimals out of range or no value.
std::optional<std::string> FixedDecimals(double value, int decimals);

}  // namespace zrn
