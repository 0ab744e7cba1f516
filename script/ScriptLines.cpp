// SPDX-License-Identifier: MIT
// Recognising sub headers, end lines and label lines without copying lines.
#include "script/ScriptLines.h"

#include <string_view>

#include "platform/TextHelpers.h"
#include "state/State.h"

namespace zrn {

namespace {

std::string_view Trimmed(std::string_view text, bool tabsToo) {
    auto blank = [&](char c) { return c == ' ' || (tabsToo && c == '\t'); };
    size_t start = 0, end = text.size();
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// `lowered` is already lower-case.
bool EqualsLowered(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (LowerLetter(text[i]) != lowered[i]) return false;
    return true;
}

constexpr std::string_view kLabelWord = "$labelset";
// A label line must be longer than this to have a name.
constexpr size_t kShortestNamedLabel = 11;

}  // namespace

std::string HeaderFor(const std::string& name) { return "sub " + LowerCase(TrimBlanks(name)); }

bool IsHeaderLine(std::string_view line, std::string_view header) {
    return EqualsLowered(Trimmed(line, false), header);
}

bool IsEndLine(std::string_view line) { return EqualsLowered(Trimmed(line, false), "end sub"); }

std::optional<std::string> LabelName(std::string_view line) {
    // Tabs count as blanks here, at the ends and inside.
    const std::string_view trimmed = Trimmed(line, true);
    if (trimmed.size() < kLabelWord.size() ||
        !EqualsLowered(trimmed.substr(0, kLabelWord.size()), kLabelWord))
        return std::nullopt;
    if (trimmed.size() < kShortestNamedLabel) return std::string();
    std::string name(Trimmed(trimmed.substr(kLabelWord.size()), true));
    for (char& c : name) {
        if (c == '\t') c = ' ';
        c = UpperLetter(c);
    }
    return name;
}

}  // namespace zrn
