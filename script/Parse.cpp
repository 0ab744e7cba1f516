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

std::string ReplaceAll(std::string text, const std::string& search,
                       const std::string& replacement) {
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
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return statement;
    std::string text(line, first, line.find_last_not_of(' ') + 1 - first);
    if (text.find("''") != std::string::npos)
        text = ReplaceAll(std::move(text), "''", std::string(1, kQuoteMark));
    if (text.find('%') != std::string::npos) {
        text = ReplaceAll(std::move(text), "%guiver%", kVersion);
        // The clock is read only when a line asks for it.
        if (ContainsFolded(text, "%time%"))
            text = ReplaceAll(std::move(text), "%time%", Sys().TimeText());
        if (ContainsFolded(text, "%date%"))
            text = ReplaceAll(std::move(text), "%date%", Sys().DateText());
        statement.filled = ReplaceAll(text, std::string(1, kQuoteMark), "''");
    }

    const size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        statement.command = UpperCase(std::move(text));
        return statement;
    }
    statement.command = UpperCase(text.substr(0, blank));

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
        } else if (c == kQuoteMark) {
            *building += '"';
        } else {
            // Plain characters go over in one run, up to the next that matters.
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"' && text[end] != kQuoteMark &&
                   (inQuotes || text[end] != ','))
                ++end;
            building->append(text, i, end - i);
            i = end - 1;
        }
    }
    if (inQuotes) building->clear();
    statement.argumentCount = stored;
    statement.quoteLeftOpen = inQuotes;
    return statement;
}

}  // namespace zrn
