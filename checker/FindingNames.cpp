// SPDX-License-Identifier: MIT
// The table of finding names.
#include "checker/FindingNames.h"

#include <array>

#include "state/State.h"

namespace zrn {

namespace {

using enum FindingName;

// Pairs each finding name with the word users read and type, and looks the pair up in either
// direction. Both lookups scan from the front and return the first match, so the order of entries
// need not follow the enum. A new name needs an entry here and a larger array size: too small a
// size does not compile, while too large a one leaves blank entries that an empty word would
// match.
constexpr std::array<FindingNameEntry, 50> kNames{{
    {UnknownStatement, "unknown-statement"},
    {ArgumentCount, "argument-count"},
    {SplitText, "split-text"},
    {NotANumber, "not-a-number"},
    {ControlNumber, "control-number"},
    {UnknownKind, "unknown-kind"},
    {UnclosedQuote, "unclosed-quote"},
    {GotoLabel, "goto-label"},
    {LoadTarget, "load-target"},
    {IconFile, "icon-file"},
    {LongTitle, "long-title"},
    {SleepCount, "sleep-count"},
    {ModalWord, "modal-word"},
    {UnloadWord, "unload-word"},
    {Utf8, "utf-8"},
    {MissingEndSub, "missing-end-sub"},
    {StructureTab, "structure-tab"},
    {HeaderBlanks, "header-blanks"},
    {UnknownEvent, "unknown-event"},
    {DuplicateSub, "duplicate-sub"},
    {EventNeverRuns, "event-never-runs"},
    {AfterUnloadMe, "after-unload-me"},
    {GotoInUnload, "goto-in-unload"},
    {EmptyLabel, "empty-label"},
    {NeverRuns, "never-runs"},
    {NoScriptLoad, "no-script-load"},
    {UnknownAllow, "unknown-allow"},
    {OffScreen, "off-screen"},
    {WindowSize, "window-size"},
    {OutsideClient, "outside-client"},
    {Overlap, "overlap"},
    {SetTwice, "set-twice"},
    {NarrowTextBox, "narrow-text-box"},
    {LongText, "long-text"},
    {ShorterLabel, "shorter-label"},
    {NoClickSub, "no-click-sub"},
    {VariableName, "variable-name"},
    {CalcExpression, "calc-expression"},
    {IfComparison, "if-comparison"},
    {TimerCount, "timer-count"},
    {RunCommand, "run-command"},
    {UnsetVariable, "unset-variable"},
    {NotIn094, "not-094"},
    {LabelTwice, "label-twice"},
    {UnquotedInput, "unquoted-input"},
    {CallSub, "call-sub"},
    {OutsideSub, "outside-sub"},
    {LongMessage, "long-message"},
    {TrailingComment, "trailing-comment"},
    {TextFormat, "text-format"},
}};

}  // namespace

std::span<const FindingNameEntry> FindingNameTable() { return kNames; }

// A name without an entry gives an empty word, which FindingLine would print as "[]".
std::string_view FindingWord(FindingName name) {
    for (const FindingNameEntry& entry : kNames)
        if (entry.name == name) return entry.word;
    return {};
}

std::optional<FindingName> FindingNameOf(std::string_view word) {
    // Only the incoming word is lowered, so the table's words must stay in lower case to be found:
    // "Load-Target" becomes "load-target" and gives LoadTarget.
    const std::string lowered = LowerCase(std::string(word));
    for (const FindingNameEntry& entry : kNames)
        if (entry.word == lowered) return entry.name;
    return std::nullopt;
}

}  // namespace zrn
