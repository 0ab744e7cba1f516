// SPDX-License-Identifier: MIT
// Reading and writing the store's text.
#include "script/Store.h"

#include "script/Parse.h"

namespace zrn {

void ReadStoreLine(std::string_view line, Variables& variables) {
    if (line.size() > kLongestStoreLine) return;
    // The first "=" splits the line, so A=b=c gives A the value b=c.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string name(line.substr(0, equals));
    if (!IsVariableName(name)) return;
    // A short name leaves room for an overlong value within the line limit, hence this second cut.
    variables[UpperCase(name)] = std::string(line.substr(equals + 1, kMostValueCharacters));
}

Variables ParseStore(std::string_view text) {
    Variables variables;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        ReadStoreLine(text.substr(start, end - start), variables);
        // After a last line without a line end, `end` is text.size(): substr is still valid there,
        // and `start` passes the size, which ends the loop.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return variables;
}

std::string StoreLine(const std::string& name, const std::string& value) {
    // With no CR or LF the search gives npos, and substr keeps the whole value.
    return UpperCase(name) + "=" + value.substr(0, value.find_first_of("\r\n"));
}

std::string FormatStore(const Variables& variables) {
    std::string text;
    for (const auto& [name, value] : variables) text += StoreLine(name, value) + "\r\n";
    return text;
}

}  // namespace zrn
