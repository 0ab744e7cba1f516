// SPDX-License-Identifier: MIT
// The shell's shared state and the text helpers every subsystem uses.
#include "state/State.h"

namespace zrn {

namespace detail {
ShellState shellState;
}

void ResetShell() { detail::shellState = ShellState{}; }

std::string FixedWidth(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

std::string TrimRight(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

std::string TrimBlanks(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return TrimRight(text.substr(start));
}

bool SlotInUse(int slot) {
    if (slot < 1 || slot > kInternalSlot) return false;
    // Asked on every paint and press: look for a non-blank without a copy.
    return detail::shellState.slots[static_cast<size_t>(slot)].FileName.find_first_not_of(' ') !=
           std::string::npos;
}

bool SameScriptIn(int slot, uint32_t load) {
    return SlotInUse(slot) && detail::shellState.loads[static_cast<size_t>(slot)] == load;
}

std::string VersionLine() { return kProductName + " v. " + kVersion; }

}  // namespace zrn
