// SPDX-License-Identifier: MIT
// Preparing a statement line: placeholders, quotes, command word and arguments.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/State.h"

namespace zrn {

constexpr int kMaxArguments = 10;
constexpr size_t kMostNameCharacters = 32;

// A script variable's name: 1 to 32 letters, digits and "_", a letter first.
bool IsVariableName(const std::string& name);

// Each "%name%" of `text` as the shell finds it, left to right: `visit(name,
// open, close)` is told the name as written (empty when it cannot be one)
// and where its two "%" stand, and answers whether it was replaced; when not,
// the closing "%" may open the next placeholder, as for a variable never set.
template <typename Visit>
void EachVariablePlaceholder(const std::string& text, Visit visit) {
    size_t from = 0;
    for (size_t open; (open = text.find('%', from)) != std::string::npos;) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos) return;
        const size_t length = close - open - 1;
        const std::string name = length <= kMostNameCharacters ? text.substr(open + 1, length) : "";
        from = IsVariableName(name) && visit(name, open, close) ? close + 1 : close;
    }
}

struct Statement {
    std::string command;                              // upper-cased
    std::array<std::string, kMaxArguments + 1> args;  // 1..10, empty when not given
    int argumentCount = 0;       // how many the line gave, those past the tenth too
    bool quoteLeftOpen = false;  // the last argument was lost to an unclosed quote
    // Arguments read as numbers (NumberArgument), bit i for args[i]: a cached
    // line's arguments stay as they are, so each is read once.
    mutable std::array<int16_t, kMaxArguments + 1> numbers{};
    mutable uint16_t numbersRead = 0;
    mutable int8_t controlIndex = -1;  // ControlIndexOf args[1]; -1: not read yet
    // What the statement's handler found from its arguments once, of its
    // own type; nullptr: not yet.
    mutable const void* memo = nullptr;

    // For a caller that changes the arguments.
    void ForgetWhatWasRead() {
        numbersRead = 0;
        controlIndex = -1;
        memo = nullptr;
    }
};

// What the placeholders of a line stand for, from the caller: the parser
// reads no clock and no shell state, so a tool that only checks text needs
// no machine. The clock is asked only for a line that holds %time% or %date%.
struct PlaceholderValues {
    std::string (*time)() = nullptr;       // the text of %time%; none: it stays as written
    std::string (*date)() = nullptr;       // the text of %date%; none: it stays as written
    const Variables* variables = nullptr;  // "%name%" of these; none: it stays as written
    std::string (*ticks)() = nullptr;      // the text of %ticks%; none: it stays as written
};

// A placeholder of a line as written and the value it was replaced by.
struct Placeholder {
    std::string written;
    std::string value;
};

// `replaced`, when given, gets the placeholders the line held, in the
// order they were replaced.
Statement ParseStatement(const std::string& line, const PlaceholderValues& values,
                         std::vector<Placeholder>* replaced = nullptr);
// Case-insensitive search (A-Z only), replacement inserted as given; the
// text is searched again from its start after every replacement, as if
// rewritten each time, in time linear in its length.
std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement);

}  // namespace zrn
