// SPDX-License-Identifier: MIT
// Fuzz target: the statement parser against the manual's rules written out
// plainly, over a text whose stand-in for "''" is no byte at all.
#include <string>
#include <vector>

#include "script/Parse.h"
#include "tests/fuzz/FuzzHome.h"

namespace {

using Text = std::vector<int>;
// Bytes run from 0 to 255, so 256 cannot be mistaken for one. This is why Text holds ints and not
// chars.
constexpr int kStandIn = 256;

// The cast keeps bytes above 127 positive; where char is signed, 0xFF would otherwise arrive as
// -1.
Text Of(const std::string& bytes) {
    Text text;
    for (char c : bytes) text.push_back(static_cast<uint8_t>(c));
    return text;
}

int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Ignores case. Adding the search length to the position, instead of subtracting it from the
// text's size, avoids unsigned wraparound when the text is the shorter one.
size_t Find(const Text& text, const Text& search, size_t from = 0) {
    for (size_t at = from; at + search.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < search.size() && Lower(text[at + i]) == Lower(search[i])) ++i;
        if (i == search.size()) return at;
    }
    return std::string::npos;
}

// The manual's ReplaceAll: after every replacement, search from the start.
Text ReplaceAll(Text text, const Text& search, const Text& replacement) {
    // Searching from the start still ends for the calls made here: "''" shrinks to one element,
    // and every other replacement takes away two "%" and brings none.
    for (size_t at; (at = Find(text, search)) != std::string::npos;) {
        Text next(text.begin(), text.begin() + static_cast<long>(at));
        next.insert(next.end(), replacement.begin(), replacement.end());
        next.insert(next.end(), text.begin() + static_cast<long>(at + search.size()), text.end());
        text = next;
    }
    return text;
}

bool IsName(const Text& name) {
    const auto letter = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || name.size() > 32 || !letter(name[0])) return false;
    for (int c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

// "%name%" of a variable set, left to right in one pass; the closing "%"
// of a name not replaced may open the next.
Text ReplaceVariables(const Text& text, const zrn::Variables& variables) {
    Text result;
    size_t copied = 0, from = 0;
    for (;;) {
        size_t open = from;
        while (open < text.size() && text[open] != '%') ++open;
        size_t close = open + 1;
        while (close < text.size() && text[close] != '%') ++close;
        // With no "%" left, open is the text's size and close lies one past it, so this test
        // covers a missing opening sign as well as a missing closing one.
        if (close >= text.size()) break;
        const Text name(text.begin() + static_cast<long>(open + 1),
                        text.begin() + static_cast<long>(close));
        std::string upper;
        for (int c : name) upper += static_cast<char>(Upper(c));
        const auto found = IsName(name) ? variables.find(upper) : variables.end();
        if (found == variables.end()) {
            // With A set to 1 and x unset, "%x%A%" first fails on x, then starts again at the
            // second "%" and finds A, giving "%x1".
            from = close;
            continue;
        }
        result.insert(result.end(), text.begin() + static_cast<long>(copied),
                      text.begin() + static_cast<long>(open));
        const Text value = Of(found->second);
        result.insert(result.end(), value.begin(), value.end());
        copied = from = close + 1;
    }
    result.insert(result.end(), text.begin() + static_cast<long>(copied), text.end());
    return result;
}

std::string Bytes(const Text& text) {
    std::string bytes;
    for (int c : text) bytes += c == kStandIn ? '"' : static_cast<char>(c);
    return bytes;
}

zrn::Statement ByTheManual(const std::string& line, const zrn::Variables& variables) {
    zrn::Statement statement;
    Text text = Of(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    text.erase(text.begin(), text.begin() + static_cast<long>(start));
    // This comes before the quotes are read, so that "''" yields a literal quote mark that does
    // not open or close anything.
    text = ReplaceAll(text, Of("''"), {kStandIn});
    if (Find(text, Of("%")) != std::string::npos) {
        text = ReplaceAll(text, Of("%guiver%"), Of("0.9.4"));
        text = ReplaceAll(text, Of("%time%"), Of("12:34:56"));
        text = ReplaceAll(text, Of("%date%"), Of("01-02-2003"));
        text = ReplaceVariables(text, variables);
    }
    size_t blank = 0;
    while (blank < text.size() && text[blank] != ' ') ++blank;
    for (size_t i = 0; i < blank; ++i) text[i] = Upper(text[i]);
    statement.command = Bytes(Text(text.begin(), text.begin() + static_cast<long>(blank)));
    if (blank == text.size()) return statement;
    Text rest(text.begin() + static_cast<long>(blank + 1), text.end());
    // The added comma ends the last argument. Inside an open quote it is plain text instead: X
    // a,"b stores only "a", counts one argument and drops the rest.
    rest.push_back(',');
    std::string building;
    bool inQuotes = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const int c = rest[i];
        if (c == ',' && !inQuotes) {
            while (!building.empty() && building.back() == ' ') building.pop_back();
            ++statement.argumentCount;
            // Arguments are stored from index 1. Those beyond the limit are counted but not
            // stored.
            if (statement.argumentCount <= zrn::kMaxArguments)
                statement.args[static_cast<size_t>(statement.argumentCount)] = building;
            building.clear();
            // One blank after a comma is skipped and further ones belong to the argument, so "a,
            // b" gives " b" as the second.
            if (i + 1 < rest.size() && rest[i + 1] == ' ') ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            building += c == kStandIn ? '"' : static_cast<char>(c);
        }
    }
    statement.quoteLeftOpen = inQuotes;
    return statement;
}

}  // namespace

// The input: the line, then LF-separated values of the variables A and B.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = zrn::fuzz::Bytes(data, size);
    const size_t first = input.find('\n');
    // Without a first line end there is no second search, since npos + 1 wraps to 0 and would
    // search from the start.
    const size_t second = first == std::string::npos ? first : input.find('\n', first + 1);
    const std::string line = input.substr(0, first);
    zrn::Variables variables;
    // If there is no second line end, the length comes out huge and substr cuts it to what
    // remains.
    if (first != std::string::npos) variables["A"] = input.substr(first + 1, second - first - 1);
    if (second != std::string::npos) variables["B"] = input.substr(second + 1);
    // The fixed time and date must match those in ByTheManual, or every line naming them would
    // count as a difference.
    const zrn::PlaceholderValues values{[] { return std::string("12:34:56"); },
                                        [] { return std::string("01-02-2003"); }, &variables};
    const zrn::Statement parsed = zrn::ParseStatement(line, values);
    const zrn::Statement expected = ByTheManual(line, variables);
    // Any difference traps, so the fuzzer records the input as a crash.
    if (parsed.command != expected.command || parsed.args != expected.args ||
        parsed.argumentCount != expected.argumentCount ||
        parsed.quoteLeftOpen != expected.quoteLeftOpen)
        __builtin_trap();
    return 0;
}
