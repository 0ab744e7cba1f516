// SPDX-License-Identifier: MIT
// The names findings carry in brackets, the one list --allow, the allow
// comments and the manual all go by.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace zrn {

enum class FindingName {
    UnknownStatement,
    ArgumentCount,
    SplitText,
    NotANumber,
    ControlNumber,
    UnknownKind,
    UnclosedQuote,
    GotoLabel,
    LoadTarget,
    IconFile,
    LongTitle,
    SleepCount,
    ModalWord,
    UnloadWord,
    Utf8,
    MissingEndSub,
    StructureTab,
    HeaderBlanks,
    UnknownEvent,
    DuplicateSub,
    EventNeverRuns,
    AfterUnloadMe,
    GotoInUnload,
    EmptyLabel,
    NeverRuns,
    NoScriptLoad,
    UnknownAllow,
    OffScreen,
    WindowSize,
    OutsideClient,
    Overlap,
    SetTwice,
    NarrowTextBox,
    LongText,
    ShorterLabel,
    NoClickSub,
    VariableName,
    CalcExpression,
    IfComparison,
    TimerCount,
    RunCommand,
    UnsetVariable,
    NotIn094,
    LabelTwice,
    UnquotedInput,
    CallSub,
    OutsideSub,
    LongMessage,
    TrailingComment,
    TextFormat,
};

struct FindingNameEntry {
    FindingName name;
    std::string_view word;  // as written in brackets and to --allow
};

std::span<const FindingNameEntry> FindingNameTable();
std::string_view FindingWord(FindingName name);
// The name a word stands for, letter case ignored; nothing for any other word.
std::optional<FindingName> FindingNameOf(std::string_view word);

}  // namespace zrn
