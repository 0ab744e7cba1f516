// SPDX-License-Identifier: MIT
// A finding as zrncheck prints it, one line whatever bytes its text holds.
#include <cstdio>

#include "checker/Check.h"

namespace zrn {

std::string VisibleCodes(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7F) {
            shown += c;
            continue;
        }
        // A code 0 would cut the line and a line end would split it.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", code);
        shown += escape;
    }
    return shown;
}

std::string FindingLine(const std::string& file, const Finding& finding) {
    return VisibleCodes(file) + ":" + std::to_string(finding.line) + ": " +
           (finding.severity == Severity::Error ? "error: " : "warning: ") +
           VisibleCodes(finding.text) + " [" + std::string(FindingWord(finding.name)) + "]";
}

}  // namespace zrn
