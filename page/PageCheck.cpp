// The checker for the page's editor: the command-line checker's own code, over the text being edited.
#include <emscripten.h>

#include <string>
#include <vector>

#include "checker/Check.h"
#include "platform/KeyMap.h"
#include "platform/web/Page.h"
#include "script/Language.h"

namespace zrn {

namespace {

// The script's lines as the shell reads them: CR LF, CR or LF ends a line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(line);
    return lines;
}

void AppendJsonText(std::string& out, const std::string& utf8) {
    out += '"';
    for (const unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32) {
            static const char* const kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

}  // namespace zrn

// The findings of a script whose text is `cp437` (its bytes), as JSON:
// [{"line": N, "severity": "error"|"warning", "name": "...", "text": "..."}],
// texts in UTF-8 with control codes shown as \xNN. LOAD targets and icons are
// looked up in the home directory as it stands. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zrn_check(const char* cp437, int length) {
    using namespace zrn;
    static std::string json;
    json = "[";
    const auto findings = CheckScript(LinesOf(std::string(cp437, static_cast<size_t>(length))));
    for (const Finding& finding : findings) {
        if (json.size() > 1) json += ',';
        json += "{\"line\":" + std::to_string(finding.line) + ",\"severity\":\"";
        json += finding.severity == Severity::Error ? "error" : "warning";
        json += "\",\"name\":";
        AppendJsonText(json, std::string(FindingWord(finding.name)));
        json += ",\"text\":";
        AppendJsonText(json, Utf8FromCp437(VisibleCodes(finding.text)));
        json += '}';
    }
    json += "]";
    return json.c_str();
}

// The character code page 437 shows for `code`, for the page's editor.
extern "C" EMSCRIPTEN_KEEPALIVE int zrn_cp437_character(int code) {
    return static_cast<int>(zrn::UnicodeFromCp437(static_cast<uint8_t>(code & 0xFF)));
}

// The statement words of the interpreter's table, blank-separated, for the
// editor's colouring.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zrn_statement_words() {
    static std::string words;
    if (words.empty())
        for (const zrn::StatementEntry& entry : zrn::StatementTable()) {
            if (!words.empty()) words += ' ';
            words += entry.word;
        }
    return words.c_str();
}
