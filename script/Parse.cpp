// Preparing a statement line: placeholders, quotes, command word and arguments.
#include "script/Parse.h"

#include "platform/Platform.h"
#include "shell/State.h"

namespace zrn {

namespace {

// Stands for a literal double quote while a line is cut into arguments.
constexpr char kQuoteMark = static_cast<char>(0xD0);

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasLetter(const std::string& text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

size_t FindFolded(const std::string& text, const std::string& search, size_t from) {
    if (!HasLetter(search)) return text.find(search, from);
    const char first = Fold(search[0]);
    for (size_t at = from; at + search.size() <= text.size(); ++at) {
        if (Fold(text[at]) != first) continue;
        size_t i = 1;
        while (i < search.size() && Fold(text[at + i]) == Fold(search[i])) ++i;
        if (i == search.size()) return at;
    }
    return std::string::npos;
}

bool ContainsFolded(const std::string& text, const std::string& search) {
    return FindFolded(text, search, 0) != std::string::npos;
}

}  // namespace

std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement) {
    if (search.empty()) return text;
    // Searching again from the start finds nothing before the last hit's
    // reach (the text there is unchanged and held no earlier hit), so the
    // search resumes just far enough back to catch a hit that straddles it.
    size_t from = 0;
    for (size_t at; (at = FindFolded(text, search, from)) != std::string::npos;) {
        text.replace(at, search.size(), replacement);
        from = at >= search.size() - 1 ? at - (search.size() - 1) : 0;
    }
    return text;
}

Statement ParseStatement(const std::string& line) {
    Statement statement;
    std::string text = ReplaceAll(TrimBlanks(line), "''", std::string(1, kQuoteMark));
    if (text.find('%') != std::string::npos) {
        text = ReplaceAll(std::move(text), "%guiver%", kVersion);
        // The clock is read only when a line asks for it.
        if (ContainsFolded(text, "%time%")) text = ReplaceAll(std::move(text), "%time%", Sys().TimeText());
        if (ContainsFolded(text, "%date%")) text = ReplaceAll(std::move(text), "%date%", Sys().DateText());
    }

    const size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        statement.command = UpperCase(std::move(text));
        return statement;
    }
    statement.command = UpperCase(text.substr(0, blank));

    // Every argument ends at a comma, so one is appended; a quote left open
    // swallows it, and the argument it opened is lost.
    text.erase(0, blank + 1);
    text += ',';
    std::string building;
    bool inQuotes = false;
    int stored = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',' && !inQuotes) {
            // Only the first ten arguments have a place; later ones are dropped.
            if (stored < kMaxArguments) statement.args[static_cast<size_t>(++stored)] = TrimRight(building);
            building.clear();
            if (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == kQuoteMark) {
            building += '"';
        } else {
            building += c;
        }
    }
    return statement;
}

}  // namespace zrn
