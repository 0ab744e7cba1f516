// SPDX-License-Identifier: MIT
// Checking what the language's extension adds: variable names and the
// placeholders of variables, CALC's expressions, IF's comparisons, GUI.TIMER
// counts and RUN's command line.
#include <algorithm>
#include <cmath>

#include "checker/Check.h"
#include "script/Expression.h"
#include "script/Numbers.h"
#include "script/Parse.h"
#include "script/Timer.h"
#include "script/Variables.h"
#include "state/State.h"

namespace zrn {

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Each "%name%" of a text in the order the shell takes them, in capitals;
// `visit` answers whether it was replaced (false stops at the name, as an
// unset one does).
template <typename Visit>
void EachPlaceholder(const std::string& text, Visit visit) {
    EachVariablePlaceholder(
        text, [&](const std::string& name, size_t, size_t) { return visit(UpperCase(name)); });
}

// Each "{name}" of a text with a name that can be a variable's, left to
// right, in capitals.
template <typename Visit>
void EachSafeValue(const std::string& text, Visit visit) {
    // A pair that holds no name is passed by its opening brace alone, so a name inside still
    // counts: in "{a{B}" the first pair gives "a{B", which is refused, and the scan then finds
    // "{B}". An opening brace with no closing one ends the scan, as no later one could have it
    // either.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos) return;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (!IsVariableName(name)) continue;
        visit(UpperCase(name));
        open = close;
    }
}

// A variable name that a placeholder makes ("ITEM%N%") stands for every
// name it can become ("ITEM*").
std::string NamePattern(const std::string& name) {
    // The first % of a placeholder puts the star, and what follows is dropped up to the next %.
    // "A%X%%Y%B" becomes "A**B", which Matches takes just as "A*B". A % that is never closed drops
    // the rest of the name.
    std::string pattern;
    bool inPlaceholder = false;
    for (char c : UpperCase(name)) {
        if (c == '%') {
            if (!inPlaceholder) pattern += '*';
            inPlaceholder = !inPlaceholder;
        } else if (!inPlaceholder) {
            pattern += c;
        }
    }
    return pattern;
}

// The text before the first star has to be equal; then the rest of the pattern is tried at each
// place from there to the end of the name, so a star may stand for nothing. "ITEM*" takes "ITEM7":
// the empty rest fails on "7" but fits the empty end. Without a star only the same name will do.
bool Matches(std::string_view pattern, std::string_view name) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    // Also rules out a name shorter than the part before the star, which keeps the substr(at)
    // below within the name.
    if (name.substr(0, star) != pattern.substr(0, star)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    for (size_t at = star; at <= name.size(); ++at)
        if (Matches(rest, name.substr(at))) return true;
    return false;
}

// The set holds plain names and the patterns of NamePattern together. An exact hit is the cheap
// way out; only entries with a star go through Matches.
bool SetSomewhere(const std::set<std::string>& homeVariables, const std::string& name) {
    if (homeVariables.contains(name)) return true;
    for (const std::string& pattern : homeVariables)
        if (pattern.find('*') != std::string::npos && Matches(pattern, name)) return true;
    return false;
}

// An expression with placeholders is tried with two values for them: it
// is wrong only when neither works, which a division by a variable that may
// be anything does not make.
bool Computable(const std::string& written) {
    // {name} is tried as %name% is.
    std::string expression = written;
    EachSafeValue(written, [&](const std::string& name) {
        expression = ReplaceAll(expression, "{" + name + "}", "%" + name + "%");
    });
    // "1/(%N%-2)" divides by zero with 2 but works with 3, so it passes; "%N%/0" fails with both.
    for (const char* value : {"2", "3"}) {
        std::string tried;
        size_t from = 0;
        // What stands before `from` is already in `tried`, with its placeholders filled in.
        for (size_t open; (open = expression.find('%', from)) != std::string::npos;) {
            const size_t close = expression.find('%', open + 1);
            if (close == std::string::npos) break;
            const std::string name = expression.substr(open + 1, close - open - 1);
            // No name between the two signs: the text is kept, but the second sign may still open
            // a placeholder. In "5%+%N%" the "+" is refused, "5%+" is copied and the scan goes on
            // at the sign before N.
            if (!IsVariableName(name)) {
                tried.append(expression, from, close - from);
                from = close;
                continue;
            }
            tried.append(expression, from, open - from).append(value);
            from = close + 1;
        }
        tried.append(expression, from, std::string::npos);
        if (EvaluateExpression(tried)) return true;
    }
    return false;
}

// Wants a text without variable placeholders, which the caller sees to. A good name that is not
// fixed gives no finding; `use` only chooses the wording.
void CheckName(const LineCheck& report, ArgumentUse use, const std::string& text) {
    if (IsVariableName(text)) {
        if (IsFixedName(text))
            report.Error(
                FindingName::VariableName,
                UpperCase(text) +
                    (use == ArgumentUse::VariableName ? " cannot be set" : " cannot be kept") +
                    ": %" + LowerCase(text) +
                    "% is always the shell's own; this line does nothing");
        return;
    }
    // Only the blanks are wrong: " N" is no name but "N" is, so the report can say more than it
    // could for "1N".
    if (IsVariableName(TrimBlanks(text)))
        report.Error(FindingName::VariableName,
                     "variable name " + Quoted(text) +
                         " has a blank in front (two after the comma), so it is no name: "
                         "this line does nothing");
    else
        report.Error(FindingName::VariableName,
                     Quoted(text) +
                         " is not a variable name (1 to 32 letters, digits and _, a "
                         "letter first): this line does nothing");
}

}  // namespace

bool HoldsPlaceholder(const std::string& text) {
    bool found = false;
    EachPlaceholder(text, [&](const std::string& name) {
        // A fixed name does not count, being the shell's own; answering true carries the walk on
        // past it, so N is still found in "%time% %N%".
        found = found || !IsFixedName(name);
        return true;
    });
    EachSafeValue(text, [&](const std::string&) { found = true; });
    return found;
}

std::set<std::string> VariablesSetIn(const std::vector<std::string>& lines) {
    std::set<std::string> names;
    for (std::string line : lines) {
        std::replace(line.begin(), line.end(), '\t', ' ');
        const Statement statement = ParseStatement(line, CheckerPlaceholders());
        const StatementEntry* entry = FindStatement(statement.command);
        // `arguments` counts from 0 and `args` from 1, so both mean the first argument; an empty
        // one sets nothing. For a CALL that first one is the sub, so an argumentCount of 3 adds
        // ARG1 and ARG2.
        if (entry && entry->arguments[0].use == ArgumentUse::VariableName &&
            !statement.args[1].empty())
            names.insert(NamePattern(statement.args[1]));
        // A CALL's values are the called sub's ARG1 to ARG9.
        if (entry && entry->arguments[0].use == ArgumentUse::SubName)
            for (int i = 1; i < std::min(statement.argumentCount, kMaxArguments); ++i)
                names.insert("ARG" + std::to_string(i));
    }
    return names;
}

bool CheckExtensionArgument(ArgumentUse use, const std::string& text, int lineNumber,
                            std::vector<Finding>& findings) {
    const LineCheck report{lineNumber, findings};
    // True says only that the use belongs to the extension, whether or not the text was good; what
    // is wrong stands in the findings. The cases that ask HoldsPlaceholder do so because a
    // variable's value is known only when the script runs.
    switch (use) {
        case ArgumentUse::VariableName:
        case ArgumentUse::KeptVariable:
            if (!HoldsPlaceholder(text)) CheckName(report, use, text);
            return true;
        case ArgumentUse::Expression:
            if (HoldsPlaceholder(text) ? !Computable(text) : !EvaluateExpression(text))
                report.Error(FindingName::CalcExpression,
                             "CALC cannot work out " + Quoted(text) +
                                 ": it is not an expression, or it divides by zero; the shell "
                                 "shows a message and leaves the variable empty");
            return true;
        case ArgumentUse::Comparison:
            if (!HoldsPlaceholder(text) && !IsComparisonWord(text))
                report.Error(FindingName::IfComparison,
                             Quoted(text) +
                                 " is not a comparison (=, <>, <, >, <=, >=): the "
                                 "shell shows \"IF without a comparison\"");
            return true;
        case ArgumentUse::TimerTicks: {
            if (HoldsPlaceholder(text)) return true;
            if (!text.empty() && !BeginsWithNumber(text)) {
                report.Warning(FindingName::TimerCount,
                               "GUI.TIMER " + text + ": " + Quoted(text) +
                                   " is not a number and reads as 0, which stops the timer");
                return true;
            }
            const int16_t ticks = RoundToInt(ReadNumber(text));
            // The number is rounded before it is compared, and 0 passes without a warning, as it
            // stops the timer.
            if (ticks < 0 || ticks > kMostTimerTicks)
                report.Warning(FindingName::TimerCount,
                               "GUI.TIMER " + text +
                                   " does nothing: counts are 1 to 1092 ticks, or 0 to stop");
            return true;
        }
        case ArgumentUse::CommandLine:
            // Needs no look at placeholders, as a text that holds one is not blank; the same goes
            // for CALL's sub name below.
            if (TrimBlanks(text).empty())
                report.Warning(FindingName::RunCommand, "RUN without a command line does nothing");
            return true;
        case ArgumentUse::SubName:
            if (TrimBlanks(text).empty())
                report.Error(FindingName::CallSub, "CALL without a sub name does nothing");
            return true;
        case ArgumentUse::FormatNumber:
            if (!HoldsPlaceholder(text) && !WholeNumber(text))
                report.Error(FindingName::TextFormat,
                             "TEXT.FORMAT of " + Quoted(text) +
                                 ", which is not a number: the shell shows a message, leaves "
                                 "the variable empty and ends the sub");
            return true;
        case ArgumentUse::Decimals: {
            if (HoldsPlaceholder(text)) return true;
            const std::optional<double> decimals = WholeNumber(text);
            // WholeNumber asks that the whole text be a number, which may still be a fraction, so
            // the floor test refuses those: "2" and "10" pass, "2.5", "-1" and "11" do not.
            if (!decimals || *decimals != std::floor(*decimals) || *decimals < 0 || *decimals > 10)
                report.Error(FindingName::TextFormat,
                             "TEXT.FORMAT with " + Quoted(text) +
                                 " decimals: they are 0 to 10; the shell shows a message, leaves "
                                 "the variable empty and ends the sub");
            return true;
        }
        case ArgumentUse::Operand:
        case ArgumentUse::Separator:
            return true;
        default:
            return false;
    }
}

void CheckPlaceholders(const std::string& line, int lineNumber,
                       const std::set<std::string>& homeVariables, std::vector<Finding>& findings) {
    // Shared by both walks, so a name gets one warning a line, and one reported from the % walk is
    // not reported again in braces.
    std::set<std::string> reported;
    const auto report = [&](const std::string& name, const std::string& written) {
        if (reported.insert(name).second)
            findings.push_back({lineNumber, Severity::Warning, FindingName::UnsetVariable,
                                "no script of the home sets the variable " + name + ", so " +
                                    written + " stays as written"});
    };
    EachPlaceholder(line, [&](const std::string& name) {
        if (IsFixedName(name) || SetSomewhere(homeVariables, name)) return true;
        report(name, "%" + LowerCase(name) + "%");
        // Tells the walk that this text stays, since an unset variable is not replaced.
        return false;
    });
    EachSafeValue(line, [&](const std::string& name) {
        if (!SetSomewhere(homeVariables, name)) report(name, "{" + LowerCase(name) + "}");
    });
}

void CheckExtensionStatement(const Statement& statement, const StatementEntry& entry,
                             const LineCheck& check) {
    // GUI.MESSAGE's text, or GUI.ASK's after the variable.
    const bool message = entry.word == "GUI.MESSAGE" || entry.word == "GUI.ASK";
    if (!message) return;
    const std::string& text = statement.args[entry.word == "GUI.ASK" ? 2 : 1];
    if (HoldsPlaceholder(text)) return;
    // Only the first || parts the text; a later one counts in the second part's length. "Saved||"
    // with 33 characters after it brings a warning, with 32 it does not. With no || the second
    // part is empty.
    const size_t split = text.find("||");
    for (const std::string& part :
         {text.substr(0, split), split == std::string::npos ? "" : text.substr(split + 2)})
        if (part.size() > kMessageLineCharacters) {
            check.Warning(FindingName::LongMessage,
                          "the message box's line holds " + std::to_string(kMessageLineCharacters) +
                              " characters, " + Quoted(part) + " has " +
                              std::to_string(part.size()) +
                              ": it runs over the box's edges; part the lines with ||");
            return;
        }
}

void CheckUnquotedInput(const std::string& line, const std::set<std::string>& typed,
                        const LineCheck& check) {
    std::set<std::string> reported;
    // Only the % form is walked, since {name} stays one argument. The answer is true each time, so
    // that later names on the line are reached too, and a name used twice still gets one warning.
    EachPlaceholder(line, [&](const std::string& name) {
        if (typed.contains(name) && reported.insert(name).second)
            check.Warning(FindingName::UnquotedInput,
                          "%" + LowerCase(name) + "% is what a user typed (GUI.GETCONTROL): a " +
                              "comma or a quote in it cuts this line; use {" + LowerCase(name) +
                              "}, which stays one argument");
        return true;
    });
}

}  // namespace zrn
