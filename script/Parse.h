// Preparing a statement line: placeholders, quotes, command word and arguments.
#pragma once

#include <array>
#include <string>

namespace zrn {

constexpr int kMaxArguments = 10;

struct Statement {
    std::string command;                              // upper-cased
    std::array<std::string, kMaxArguments + 1> args;  // 1..10, empty when not given
    int argumentCount = 0;        // how many the line gave, those past the tenth too
    bool quoteLeftOpen = false;   // the last argument was lost to an unclosed quote
    std::string filled;           // the trimmed line, placeholders filled in, when it had any
};

Statement ParseStatement(const std::string& line);
// Case-insensitive search (A-Z only), replacement inserted as given.
std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement);

}  // namespace zrn
