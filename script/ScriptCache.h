// SPDX-License-Identifier: MIT
// The scripts as last read: their lines' parsed forms and labels, used only
// for lines whose bytes, read again at every run, equal those they came from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/Language.h"
#include "script/Parse.h"

namespace zrn {

// What a body line does, worked out once from its bytes.
struct CachedLine {
    enum class Use : uint8_t {
        NotYet,         // not looked at yet
        Skip,           // empty or a comment once its tabs are blanks
        End,            // the end line
        Run,            // parsed below; holds no placeholder and no value
        RunWithValues,  // holds "%" or "{": prepared at every run with the values of the moment
    };
    Use use = Use::NotYet;
    // Beside `use`, so that a line run from here is one cache line before
    // its arguments.
    const StatementEntry* entry = nullptr;  // its command word's row, whatever the level
    Statement statement;
};

// A line of a script reader; `cached` is set when the line is the same as
// when it was last read (it lasts until the outermost RunSub returns).
struct ScriptLine {
    std::string_view text;  // until the next read or close of the reader
    CachedLine* cached = nullptr;
};

// Opens a slot's script (FileName trimmed at both ends) under a file
// number, by the host path found when it was first opened (found again when
// that opens nothing). False for a name that cannot be a file or a file that
// cannot be opened.
bool OpenScript(int fileNumber, const std::string& fileName);
// Closes a reader OpenScript opened, keeping what it read for the next open.
void CloseScript(int fileNumber);
// False at the end of the file (or of a reader closed).
bool NextScriptLine(int fileNumber, ScriptLine& line);
// Works out a cached line's use from its text, once.
void PrepareLine(CachedLine& line, std::string_view text);

// The label lines of the script a reader has open, as known when it was
// opened: line indexes (from 0) in order, with their names ("" for none).
// Nothing when it is not known.
struct LabelLine {
    size_t index;
    std::string name;
};
const std::vector<LabelLine>* KnownLabels(int fileNumber);

// RunSub's nesting: what the cache replaced stays until the outermost run ends.
struct ScriptRunScope {
    ScriptRunScope();
    ~ScriptRunScope();
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;
};

// Forgets every script (for tests that must start cold).
void ForgetScripts();

}  // namespace zrn
