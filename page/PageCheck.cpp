// SPDX-License-Identifier: MIT
// The checker for the page's editor: the command-line checker's own code, over the text being
// edited.
#include <emscripten.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "checker/Check.h"
#include "platform/KeyMap.h"
#include "platform/TextHelpers.h"
#include "platform/web/Page.h"
#include "script/Language.h"

namespace {

// Findings as JSON: [{"line": N, "severity": "error"|"warning", "name": "...",
// "text": "..."}], texts in UTF-8 with control codes shown as \xNN.
const char* FindingsJson(const std::vector<zrn::Finding>& findings) {
    using namespace zrn;
    static std::string json;
    json = "[";
    for (const Finding& finding : findings) {
        if (json.size() > 1) json += ',';
        json += "{\"line\":" + std::to_string(finding.line) + ",\"severity\":\"";
        json += finding.severity == Severity::Error ? "error" : "warning";
        json += "\",\"name\":";
        AppendJsonString(json, FindingWord(finding.name), JsonBytes::Utf8);
        json += ",\"text\":";
        AppendJsonString(json, Utf8FromCp437(VisibleCodes(finding.text)), JsonBytes::Utf8);
        json += '}';
    }
    json += "]";
    return json.c_str();
}

}  // namespace

// The findings of a script whose text is `cp437` (its bytes) alone, as JSON
// (above). LOAD targets and icons are looked up in the current directory as
// it stands. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zrn_check(const char* cp437, int length) {
    using namespace zrn;
    return FindingsJson(
        CheckScript(SplitLines(std::string_view(cp437, static_cast<size_t>(length)))));
}

// The findings of the script at `path` (relative, '/' between its parts) in
// the home at `home`, exactly as zrncheck run there finds them: the
// variables every script of the home sets, LOAD targets and icons looked up
// in it. Null when the script cannot be read. The current directory is the
// same afterwards. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zrn_check_in_home(const char* home, const char* path) {
    using namespace zrn;
    char before[4096];
    if (getcwd(before, sizeof before) == nullptr || chdir(home) != 0) return nullptr;
    const std::vector<std::string> files{path};
    const auto findings = CheckScriptFile(path, HomeCheckContext(files, false));
    const int back = chdir(before);
    static_cast<void>(back);  // the directory it came from is there still
    return findings ? FindingsJson(*findings) : nullptr;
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
