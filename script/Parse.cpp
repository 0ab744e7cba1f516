// SPDX-License-Identifier: MIT
// Preparing a statement line: placeholders, quotes, command word and arguments.
#include "script/Parse.h"

#include <vector>

#include "platform/TextHelpers.h"
#include "state/State.h"

namespace zrn {

namespace {

// While a line is cut into arguments, "''" stands in it as kEscape then
// kEscapedQuote, and a kEscape the line or a value holds as itself twice: so
// the stand-in for a literal double quote is no byte a line can hold, and
// every byte of the line and its values comes out as written.
constexpr char kEscape = '\x01';
constexpr char kEscapedQuote = '\x02';
const std::string kQuoteStandIn{kEscape, kEscapedQuote};

std::string Escaped(const std::string& value) {
    if (value.find(kEscape) == std::string::npos) return value;
    std::string escaped;
    escaped.reserve(value.size() + 8);
    for (char c : value) {
        escaped += c;
        if (c == kEscape) escaped += kEscape;
    }
    return escaped;
}

// The text as written again, the stand-in a double quote.
std::string Unescaped(const std::string& text) {
    if (text.find(kEscape) == std::string::npos) return text;
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kEscape && i + 1 < text.size())
            plain += text[++i] == kEscapedQuote ? '"' : kEscape;
        else
            plain += text[i];
    }
    return plain;
}

bool ContainsFolded(const std::string& text, const std::string& search) {
    return FindFolded(text, search, 0) != std::string::npos;
}

bool EndsWithFolded(const std::string& text, const std::string& search) {
    if (text.size() < search.size()) return false;
    const size_t start = text.size() - search.size();
    for (size_t i = 0; i < search.size(); ++i)
        if (LowerLetter(text[start + i]) != LowerLetter(search[i])) return false;
    return true;
}

bool SharesCharacter(const std::string& a, const std::string& b) {
    for (char c : a)
        for (char d : b)
            if (LowerLetter(c) == LowerLetter(d)) return true;
    return false;
}

}  // namespace

std::string ReplaceAll(std::string text, const std::string& search,
                       const std::string& replacement) {
    if (search.empty()) return text;
    const size_t firstHit = FindFolded(text, search, 0);
    if (firstHit == std::string::npos) return text;
    // A replacement with no character of the search text can be no part of
    // a later hit, so every later hit lies in the rest of the text: one
    // pass over it finds them all (the shell's own replacements are such).
    if (!replacement.empty() && !SharesCharacter(replacement, search)) {
        std::string result;
        result.reserve(text.size());
        size_t from = 0;
        for (size_t at = firstHit; at != std::string::npos; at = FindFolded(text, search, from)) {
            result.append(text, from, at - from).append(replacement);
            from = at + search.size();
        }
        return result.append(text, from, std::string::npos);
    }
    // Searching again from the start of the new text finds the hit that
    // ends first, so the result is built as a stack: characters go on one
    // by one, and whenever it ends in the search text that is taken off and
    // the replacement is fed in as if it stood in the text. Each character
    // is looked at a bounded number of times, where rewriting the rest of
    // the text at every hit took time growing with the square of its length.
    struct Source {
        const std::string* text;
        size_t at;
    };
    std::vector<Source> sources{{&text, firstHit}};
    // A replacement holding the search text would be replaced for ever;
    // such a call gets one pass with no second look.
    const bool rescan = FindFolded(replacement, search, 0) == std::string::npos;
    const size_t reach = search.size() - 1;
    const char last = LowerLetter(search.back());
    std::string result(text, 0, firstHit);
    result.reserve(text.size());
    // How many characters at the end of the result stand as in the text,
    // just before where the text is read.
    size_t plainTail = firstHit;
    while (!sources.empty()) {
        if (sources.back().at == sources.back().text->size()) {
            sources.pop_back();
            continue;
        }
        const bool fromText = sources.size() == 1;
        if (fromText && plainTail >= reach) {
            // Up to the next hit the text goes over in one run: a hit that
            // ends earlier would lie in the text too, and be that one.
            Source& source = sources.back();
            const size_t hit = FindFolded(text, search, source.at - reach);
            if (hit == std::string::npos) {
                result.append(text, source.at, std::string::npos);
                break;
            }
            const size_t stop = hit + reach;  // its last character goes on by itself
            result.append(text, source.at, stop - source.at);
            plainTail += stop - source.at;
            source.at = stop;
        }
        Source& source = sources.back();
        const char c = (*source.text)[source.at++];
        result += c;
        plainTail = fromText ? plainTail + 1 : 0;
        if (LowerLetter(c) != last || !EndsWithFolded(result, search)) continue;
        result.resize(result.size() - search.size());
        plainTail = 0;
        if (rescan)
            sources.push_back({&replacement, 0});
        else
            result += replacement;
    }
    return result;
}

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameCharacter(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_'; }

// One pass from left to right: a value goes into the line as it stands and
// is not looked at again, and "%name%" of a variable never set stays.
std::string ReplaceVariables(const std::string& text, const Variables& variables,
                             std::vector<Placeholder>* replaced) {
    std::string result;
    size_t from = 0;
    EachVariablePlaceholder(text, [&](const std::string& name, size_t open, size_t close) {
        const auto found = variables.find(UpperCase(name));
        if (found == variables.end()) return false;
        result.append(text, from, open - from);
        result += Escaped(found->second);
        from = close + 1;
        if (replaced) replaced->push_back({"%" + name + "%", found->second});
        return true;
    });
    result.append(text, from, std::string::npos);
    return result;
}

void ReplaceFixed(std::string& text, const std::string& placeholder, const std::string& value,
                  std::vector<Placeholder>* replaced) {
    text = ReplaceAll(std::move(text), placeholder, Escaped(value));
    if (replaced) replaced->push_back({placeholder, value});
}

// The command word and the arguments of a line already trimmed, escaped,
// its placeholders and "''" replaced.
void CutStatement(std::string_view text, Statement& statement) {
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        statement.command = UpperCase(Unescaped(std::string(text)));
        return;
    }
    statement.command = UpperCase(Unescaped(std::string(text.substr(0, blank))));

    // The argument text is cut as if a comma followed it, so every argument
    // ends at a comma; a quote left open swallows that comma, and the
    // argument it opened is lost. Arguments are built in place; those past
    // the tenth have no place and are built only to be dropped.
    std::string dropped;
    std::string* building = &statement.args[1];
    int stored = 0;
    bool inQuotes = false;
    for (size_t i = blank + 1; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        if (c == ',' && !inQuotes) {
            while (!building->empty() && building->back() == ' ') building->pop_back();
            ++stored;
            dropped.clear();
            building = stored < kMaxArguments ? &statement.args[static_cast<size_t>(stored) + 1]
                                              : &dropped;
            if (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == kEscape && i + 1 < text.size()) {
            *building += text[++i] == kEscapedQuote ? '"' : kEscape;
        } else {
            // Plain characters go over in one run, up to the next that matters.
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"' && text[end] != kEscape &&
                   (inQuotes || text[end] != ','))
                ++end;
            building->append(text, i, end - i);
            i = end - 1;
        }
    }
    if (inQuotes) building->clear();
    statement.argumentCount = stored;
    statement.quoteLeftOpen = inQuotes;
}

}  // namespace

bool IsVariableName(const std::string& name) {
    if (name.empty() || name.size() > kMostNameCharacters || !IsNameStart(name[0])) return false;
    for (char c : name)
        if (!IsNameCharacter(c)) return false;
    return true;
}

Statement ParseStatement(const std::string& line, const PlaceholderValues& values,
                         std::vector<Placeholder>* replaced) {
    Statement statement;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return statement;
    const std::string_view trimmed =
        std::string_view(line).substr(first, line.find_last_not_of(' ') + 1 - first);
    // A line with nothing to replace or escape is cut as it stands.
    if (trimmed.find("''") == std::string_view::npos &&
        trimmed.find('%') == std::string_view::npos &&
        trimmed.find(kEscape) == std::string_view::npos) {
        CutStatement(trimmed, statement);
        return statement;
    }
    std::string text = Escaped(std::string(trimmed));
    if (text.find("''") != std::string::npos)
        text = ReplaceAll(std::move(text), "''", kQuoteStandIn);
    if (text.find('%') != std::string::npos) {
        // The clock is read only when a line asks for it.
        if (ContainsFolded(text, "%guiver%")) ReplaceFixed(text, "%guiver%", kVersion, replaced);
        if (values.time && ContainsFolded(text, "%time%"))
            ReplaceFixed(text, "%time%", values.time(), replaced);
        if (values.date && ContainsFolded(text, "%date%"))
            ReplaceFixed(text, "%date%", values.date(), replaced);
        if (values.ticks && ContainsFolded(text, "%ticks%"))
            ReplaceFixed(text, "%ticks%", values.ticks(), replaced);
        if (values.variables && !values.variables->empty())
            text = ReplaceVariables(text, *values.variables, replaced);
    }

    CutStatement(text, statement);
    return statement;
}

}  // namespace zrn
