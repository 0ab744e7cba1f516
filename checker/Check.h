// SPDX-License-Identifier: MIT
// The script checker: what it finds in one script, line by line.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/FindingNames.h"
#include "script/Language.h"
#include "script/Parse.h"

namespace zrn {

enum class Severity { Warning, Error };

struct Finding {
    int line = 0;
    Severity severity = Severity::Warning;
    FindingName name = FindingName::UnknownStatement;
    std::string text;
};

// The findings of one line, as the line's checks add them.
struct LineCheck {
    int line;
    std::vector<Finding>& findings;

    void Error(FindingName name, std::string text) const {
        findings.push_back({line, Severity::Error, name, std::move(text)});
    }
    void Warning(FindingName name, std::string text) const {
        findings.push_back({line, Severity::Warning, name, std::move(text)});
    }
};

// Placeholders as the checker fills them, with no machine: %time% and %date%
// as texts of the clock's own width, and no variables.
PlaceholderValues CheckerPlaceholders();

// What a check knows beyond the one script.
struct CheckContext {
    // --strict: each use of the language's extension is an error, for
    // scripts meant for the 0.9.4 language.
    bool strict = false;
    // The variables some script of the home sets (names in capitals);
    // nothing when there is no home to ask, and no "%name%" is questioned.
    std::optional<std::set<std::string>> homeVariables;
};

// The context of a check of `files` in the home, the current directory:
// the variables those files and every script under scripts/ set (nothing of
// them with `strict`, which questions no "%name%").
CheckContext HomeCheckContext(const std::vector<std::string>& files, bool strict);

// The lines of a script as the shell reads them (any line end, bytes as they
// stand), checked against the interpreter's own tables. LOAD targets and icon
// files are looked up from the current directory, the home directory.
// Findings come in line order, without those the script's own allow
// comments silence.
std::vector<Finding> CheckScript(const std::vector<std::string>& lines,
                                 const CheckContext& context = {});

// The findings of the script file at `path`, read as the shell reads it;
// nothing when it cannot be read.
std::optional<std::vector<Finding>> CheckScriptFile(const std::string& path,
                                                    const CheckContext& context = {});
// The lines of a script file as the shell reads them; nothing when it cannot be read.
std::optional<std::vector<std::string>> ScriptFileLines(const std::string& path);

// The line as the program prints it: "FILE:LINE: warning: TEXT [NAME]",
// control codes in the name or the text shown as \xNN.
std::string FindingLine(const std::string& file, const Finding& finding);
std::string VisibleCodes(std::string_view text);

// What one statement line (tabs already blanks) may hold wrong; `labels` are
// the file's label names (upper-case).
void CheckStatementLine(const std::string& line, int lineNumber,
                        const std::set<std::string>& labels, std::vector<Finding>& findings,
                        const CheckContext& context = {});

// The extension's part of a line's check. The variables the lines set, by
// the statements whose first argument names one to set; whether a text
// holds "%name%" or "{name}" (whose value the checker cannot know); each argument of an
// extension's use (false for a use that is not one); and each "%name%" of a
// variable no script of the home sets.
std::set<std::string> VariablesSetIn(const std::vector<std::string>& lines);
bool HoldsPlaceholder(const std::string& text);
bool CheckExtensionArgument(ArgumentUse use, const std::string& text, int lineNumber,
                            std::vector<Finding>& findings);
void CheckPlaceholders(const std::string& line, int lineNumber,
                       const std::set<std::string>& homeVariables, std::vector<Finding>& findings);
// What a statement of the extension says as a whole (a message too long
// for the box's line).
constexpr size_t kMessageLineCharacters = 32;
void CheckExtensionStatement(const Statement& statement, const StatementEntry& entry,
                             const LineCheck& check);
// Each "%name%" of a variable the script reads from a text box (`typed`,
// in capitals), which a comma or a quote typed there would cut.
void CheckUnquotedInput(const std::string& line, const std::set<std::string>& typed,
                        const LineCheck& check);

// The statement lines of one sub, or of a stretch a label outside any sub
// begins (`sub` empty), that can run, with their line numbers; a label
// inside a sub stands there as kJumpTarget, since a jump may arrive.
inline constexpr std::string_view kJumpTarget = "\x02label";
struct Stretch {
    std::string sub;
    std::vector<std::pair<int, std::string>> lines;
};

// Where the stretches put the window and its controls, as far as plain
// numbers tell (nothing is said of values from placeholders or variables);
// `subs` are the script's sub names.
void CheckLayout(const std::vector<Stretch>& stretches, const std::set<std::string>& subs,
                 std::vector<Finding>& findings);

// Of `candidates`, the one closest to `word` by edits, letter case ignored;
// none ("") for a word over kSuggestionLengthFactor times the longest.
constexpr size_t kSuggestionLengthFactor = 2;
std::string_view ClosestWord(std::string_view word, std::span<const std::string_view> candidates);
// "; did you mean WORD?" for the closest candidate, or "" when there is none.
std::string DidYouMean(std::string_view word, std::span<const std::string_view> candidates);

// The first multi-byte UTF-8 sequence of a text that reads wholly as UTF-8, or "".
std::string FirstUtf8Sequence(const std::string& text);

}  // namespace zrn
