// SPDX-License-Identifier: MIT
// IF: a comparison of two values, and a jump as GOTO makes when it holds.
#include <array>
#include <compare>

#include "script/Expression.h"
#include "script/Language.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "state/State.h"

namespace zrn {

namespace {

// Pairs an operator's spelling with a test on an ordering already worked out, so Compare runs once
// whatever the operator is.
struct ComparisonEntry {
    std::string_view word;
    bool (*holds)(std::partial_ordering);
};

constexpr std::array<ComparisonEntry, 6> kComparisons{{
    {"=", [](std::partial_ordering o) { return o == 0; }},
    {"<>", [](std::partial_ordering o) { return o != 0; }},
    {"<", [](std::partial_ordering o) { return o < 0; }},
    {">", [](std::partial_ordering o) { return o > 0; }},
    {"<=", [](std::partial_ordering o) { return o <= 0; }},
    {">=", [](std::partial_ordering o) { return o >= 0; }},
}};

// Numbers when both sides read wholly as numbers, otherwise texts without
// regard to letter case, byte by byte.
std::partial_ordering Compare(const std::string& left, const std::string& right) {
    // One side that isn't a number makes both texts: 10 is above 9, but "10" is below "9a" because
    // '1' comes before '9'. Blanks around numbers don't matter, while in texts they count.
    const std::optional<double> leftNumber = WholeNumber(left);
    const std::optional<double> rightNumber = WholeNumber(right);
    if (leftNumber && rightNumber) return *leftNumber <=> *rightNumber;
    const std::string a = UpperCase(left), b = UpperCase(right);
    const std::string_view av(a), bv(b);
    // Bytes compare as the numbers 0 to 255.
    for (size_t i = 0; i < av.size() && i < bv.size(); ++i)
        if (av[i] != bv[i])
            return static_cast<unsigned char>(av[i]) <=> static_cast<unsigned char>(bv[i]);
    // Reached when one text begins with the other or both are equal; the shorter is the lesser, so
    // "AB" comes before "ABC".
    return av.size() <=> bv.size();
}

const ComparisonEntry* FindComparison(std::string_view word) {
    for (const ComparisonEntry& entry : kComparisons)
        if (entry.word == word) return &entry;
    return nullptr;
}

}  // namespace

// Uses the same trimming and lookup as IfStatement, so the two agree on which words are
// comparisons.
bool IsComparisonWord(const std::string& word) {
    return FindComparison(TrimBlanks(word)) != nullptr;
}

std::string_view IfStatement(const Statement& statement, int fileNumber) {
    const ComparisonEntry* comparison = FindComparison(TrimBlanks(statement.args[2]));
    if (!comparison) {
        ScriptMistake("IF without a comparison", "IF without a comparison in",
                      MistakeFileName(fileNumber));
        return {};
    }
    if (!comparison->holds(Compare(statement.args[1], statement.args[3]))) {
        TraceResult("does not hold");
        return {};
    }
    TraceResult("holds");
    // GOTO's own mistake, which as IF's ends the sub.
    if (TrimBlanks(statement.args[4]).empty()) {
        ScriptMistake("no label name", "GOTO without name in", MistakeFileName(fileNumber));
        return {};
    }
    Statement jump;
    jump.command = "GOTO";
    jump.args[1] = statement.args[4];
    jump.argumentCount = 1;
    return GotoStatement(jump, fileNumber);
}

}  // namespace zrn
