// SPDX-License-Identifier: MIT
// Recognising the structural lines of a script file: sub headers, end lines
// and label lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrn {

// "sub " + the lower-cased, trimmed name: what a header line must equal.
std::string HeaderFor(const std::string& name);
// The line, blanks trimmed at both ends and lower-cased, equals `header`
// (from HeaderFor). Tabs are not trimmed here.
bool IsHeaderLine(std::string_view line, std::string_view header);
bool IsEndLine(std::string_view line);
// For a label line ("$LABELSET" after tabs become blanks, trimming and
// upper-casing): its upper-cased name, "" when the line is too short to hold
// one. Nothing for any other line.
std::optional<std::string> LabelName(std::string_view line);

}  // namespace zrn
