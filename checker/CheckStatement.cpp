// SPDX-License-Identifier: MIT
// Checking one statement line against the statement and kind tables.
#include <optional>
#include <vector>

#include "checker/Check.h"
#include "platform/host/Files.h"
#include "script/Flow.h"
#include "script/Language.h"
#include "script/Numbers.h"
#include "script/Parse.h"
#include "state/FileExists.h"
#include "state/State.h"
#include "ui/IconFile.h"

namespace zrn {

namespace {

// Tests one statement line against the statement and kind tables and appends what it finds to the
// caller's list. The line is parsed once, then judged from the outside in: the whole line, the
// statement word, the quotes, the argument count, and last each argument by the use its table
// entry gives it. A finding that makes the later tests meaningless ends the work, so one mistake
// does not set off a row of others. Nothing is kept between calls, but the icon and LOAD tests
// look at the disk, so the same line can give different findings when files change. The caller
// must have gathered the labels of the whole script first, since a jump may go forward.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The table is taken by value while the result only views its words, so the characters must live
// outside the table, as literals do. Entries that owned their text would leave the views dangling.
std::vector<std::string_view> Words(auto table) {
    std::vector<std::string_view> words;
    for (const auto& entry : table) words.push_back(entry.word);
    return words;
}

std::string ArgumentList(const StatementEntry& entry) {
    std::string list;
    for (int i = 0; i < entry.MostArguments(); ++i) {
        if (i > 0) list += ", ";
        list += entry.arguments[static_cast<size_t>(i)].name;
    }
    return list;
}

// The kind lowers the minimum by two, so a statement whose entry asks for 8 arguments is content
// with 6. An unknown kind keeps the full minimum. This runs before the count is known to be good,
// so args must have a slot 2 even on a line that gives fewer arguments.
int FewestArguments(const StatementEntry& entry, const Statement& statement) {
    // A kind of forced size needs no width and height.
    if (entry.arguments[1].use == ArgumentUse::KindWord) {
        const KindEntry* kind = FindKind(UpperCase(statement.args[2]));
        if (kind && !kind->forcedSize.empty()) return entry.fewestArguments - 2;
    }
    return entry.fewestArguments;
}

// A text where a number belongs, on a line with more arguments than the
// statement takes: a comma in an unquoted text has split it.
bool ReportShift(const LineCheck& check, const StatementEntry& entry, const Statement& statement) {
    // Counts from 1 as statement.args does; the table's arguments count from 0, hence the i - 1.
    // For a statement taking number, text, number, the arguments 1, Hello, world, 5 are four: the
    // third is now "world" where a number belongs, and that is what gets reported.
    for (int i = 1; i <= entry.MostArguments(); ++i) {
        const ArgumentEntry& argument = entry.arguments[static_cast<size_t>(i - 1)];
        const std::string& text = statement.args[static_cast<size_t>(i)];
        const bool numeric =
            argument.use == ArgumentUse::Number || argument.use == ArgumentUse::ControlNumber;
        // An empty argument proves no shift, so the search goes on to the next numeric place.
        if (!numeric || text.empty() || BeginsWithNumber(text)) continue;
        check.Error(FindingName::SplitText,
                    "argument " + std::to_string(i) + " (" + std::string(argument.name) + ") is " +
                        Quoted(text) + ", not a number: a comma in an unquoted text splits it; " +
                        "put the text in double quotes");
        return true;
    }
    return false;
}

// Gives at most one finding, and returns false exactly when it gave one; the caller then leaves
// the arguments alone, since their places can't be relied on.
bool CheckCount(const LineCheck& check, const StatementEntry& entry, const Statement& statement) {
    const int given = statement.argumentCount;
    const int most = entry.MostArguments();
    const int fewest = FewestArguments(entry, statement);
    const std::string word(entry.word);
    if (given > most) {
        // Tried before the plain count message, because a split text names the cause where the
        // count only shows the effect. When no numeric place holds a text, the count message
        // follows.
        if (ReportShift(check, entry, statement)) return false;
        if (most == 0)
            check.Error(FindingName::ArgumentCount,
                        word + " takes no arguments, this line gives " + std::to_string(given));
        else
            check.Error(FindingName::ArgumentCount,
                        word + " takes " + std::to_string(most) + " (" + ArgumentList(entry) +
                            "), this line gives " + std::to_string(given));
        return false;
    }
    if (given < fewest) {
        check.Error(FindingName::ArgumentCount, word + " needs " + std::to_string(fewest) +
                                                    (fewest == 1 ? " argument" : " arguments") +
                                                    " (" + ArgumentList(entry) +
                                                    "), this line gives " + std::to_string(given));
        return false;
    }
    return true;
}

// A warning and not an error, as the statement still runs with 0 in this place. An empty text
// passes without a finding, and the number's range is not looked at.
void CheckNumber(const LineCheck& check, int position, const ArgumentEntry& argument,
                 const std::string& text) {
    if (text.empty() || BeginsWithNumber(text)) return;
    check.Warning(FindingName::NotANumber, "argument " + std::to_string(position) + " (" +
                                               std::string(argument.name) + ") " + Quoted(text) +
                                               " is not a number: it reads as 0");
}

// Gives at most one warning, for a count that waits not at all or less long than it says. An empty
// text passes the first test and is judged by the number it reads as.
void CheckSleep(const LineCheck& check, const std::string& text) {
    if (!text.empty() && !BeginsWithNumber(text)) {
        check.Warning(FindingName::SleepCount, "SLEEP " + text + " does not wait: " + Quoted(text) +
                                                   " is not a number and reads as 0");
        return;
    }
    const double ticks = ReadNumber(text);
    // The upper limit must come first: 600 is above 540 and does not wait, but the last test alone
    // would say it waits 182 ticks. 300 passes the first two tests and gets the 182 message; 100
    // gets none. Writing !(ticks > 0) instead of ticks <= 0 also catches a value that compares
    // false with everything.
    if (ticks > kMostSleepTicks)
        check.Warning(FindingName::SleepCount,
                      "SLEEP " + text + " does not wait: counts above 540 do not wait at all");
    else if (!(ticks > 0) || RoundToInt(ticks) < 1)
        check.Warning(FindingName::SleepCount,
                      "SLEEP " + text + " does not wait: the count must be 1 or more");
    else if (RoundToInt(ticks) > kMostWaitTicks)
        check.Warning(FindingName::SleepCount,
                      "SLEEP " + text + " waits only 182 ticks (about 10 seconds)");
}

void CheckIcon(const LineCheck& check, const std::string& text) {
    // Only the end is trimmed: a blank in front stays part of the path that is looked up and
    // shown.
    const std::string path = TrimRight(text);
    if (path.empty()) {
        check.Error(FindingName::IconFile, "an icon without a file name");
        return;
    }
    // Read as the painter reads it: never more than the header and a buffer.
    const std::optional<std::string> file = ReadFileStart(path, kIconFileReadBytes);
    if (!file) {
        check.Error(FindingName::IconFile, "icon file " + Quoted(path) + " does not exist");
        return;
    }
    if (const DecodedIcon icon = DecodeIcon(*file); icon.problem)
        check.Error(FindingName::IconFile, "icon file " + Quoted(path) + " is not an icon: " +
                                               IconProblemText(*icon.problem));
}

// position counts from 1. The table's use alone decides the test, so a new statement with known
// uses needs no change here.
void CheckArgument(const LineCheck& check, const Statement& statement, int position,
                   const ArgumentEntry& argument, const std::set<std::string>& labels,
                   const CheckContext& context) {
    const std::string& text = statement.args[static_cast<size_t>(position)];
    // A variable's value is not known here; the 0.9.4 language has none.
    if (!context.strict && argument.use != ArgumentUse::Expression && HoldsPlaceholder(text))
        return;
    // There is no default on purpose of coverage: compilers that warn about unhandled enumerators
    // will point here when ArgumentUse gains a value.
    switch (argument.use) {
        case ArgumentUse::ControlNumber:
            if (!ControlNumberOf(text))
                check.Error(FindingName::ControlNumber,
                            "control number " + Quoted(text) + " is outside 1 to 15");
            break;
        case ArgumentUse::KindWord: {
            // Looked up with its blanks first, since a blank in front makes it no kind. The
            // trimmed lookup below only picks the better message; using it first would let the
            // mistake pass.
            const std::string word = UpperCase(text);
            if (FindKind(word)) break;
            if (FindKind(UpperCase(TrimBlanks(text)))) {
                check.Error(FindingName::UnknownKind,
                            "control kind " + Quoted(text) +
                                " has a blank in front (two after the comma), so it is no kind");
                break;
            }
            const std::vector<std::string_view> kinds = Words(KindTable());
            check.Error(FindingName::UnknownKind, "unknown control kind " + Quoted(text) +
                                                      DidYouMean(TrimBlanks(word), kinds));
            break;
        }
        case ArgumentUse::Number:
            CheckNumber(check, position, argument, text);
            break;
        case ArgumentUse::Title:
            // Exactly 25 characters still fit; from the 26th on the rest is cut, and the message
            // quotes what remains.
            if (text.size() > kTitleWidth)
                check.Warning(FindingName::LongTitle,
                              "title " + Quoted(text) +
                                  " is longer than 25 characters: it shows as " +
                                  Quoted(text.substr(0, kTitleWidth)));
            break;
        case ArgumentUse::TickCount:
            CheckSleep(check, text);
            break;
        case ArgumentUse::ModalWord: {
            // Blanks around the word do no harm here, unlike at UnloadWord, so it is trimmed
            // before comparing.
            const std::string word = UpperCase(TrimBlanks(text));
            if (word != "TRUE" && word != "FALSE")
                check.Warning(FindingName::ModalWord,
                              "GUI.SETMODAL " + text + " changes nothing: it takes TRUE or FALSE");
            break;
        }
        case ArgumentUse::ScriptName: {
            // An empty name needs its own test, or the lookup would ask for the SCRIPTS folder
            // itself.
            const std::string name = TrimBlanks(text);
            if (name.empty())
                check.Error(FindingName::LoadTarget, "LOAD without a script name");
            else if (FileExists("SCRIPTS\\" + name) == 0)
                check.Error(FindingName::LoadTarget,
                            "LOAD of " + Quoted(name) + ": there is no such script under scripts/");
            break;
        }
        case ArgumentUse::UnloadWord: {
            // Kept untrimmed to compare with the trimmed form: " me" becomes " ME", differs from
            // "ME" and is reported. Other words get no finding, with or without blanks.
            const std::string word = UpperCase(text);
            const std::string trimmed = TrimBlanks(word);
            if (word != trimmed && (trimmed == "ME" || trimmed == "FALSE"))
                check.Warning(FindingName::UnloadWord,
                              Quoted(text) + " has a blank in front, so it is not " + trimmed +
                                  ": this " + std::string(statement.command) +
                                  (statement.command == "GUI.UNLOAD" ? " ends" : " restarts") +
                                  " the shell");
            break;
        }
        case ArgumentUse::Label: {
            // Upper-cased to match the set, so the names in labels must be upper case too.
            const std::string label = UpperCase(TrimBlanks(text));
            if (label.empty())
                check.Error(FindingName::GotoLabel, "GOTO without a label name");
            else if (!labels.contains(label))
                check.Error(FindingName::GotoLabel, statement.command + " " + label +
                                                        ": the file has no $LabelSet " + label);
            break;
        }
        // Free text can't be wrong by itself.
        case ArgumentUse::Text:
        case ArgumentUse::Absent:
            break;
        case ArgumentUse::VariableName:
        case ArgumentUse::KeptVariable:
        case ArgumentUse::Expression:
        case ArgumentUse::Comparison:
        case ArgumentUse::Operand:
        case ArgumentUse::TimerTicks:
        case ArgumentUse::CommandLine:
        case ArgumentUse::SubName:
        case ArgumentUse::FormatNumber:
        case ArgumentUse::Decimals:
        case ArgumentUse::Separator:
            CheckExtensionArgument(argument.use, text, check.line, check.findings);
            break;
    }
}

// A ' after the statement, outside quotes and after a blank: the shell
// has no comment there, so it is part of the last argument.
void CheckTrailingComment(const LineCheck& check, const std::string& line) {
    // Only blanks part the words here, so tabs must already be turned into blanks, as CheckScript
    // does. A line of blanks alone gives npos twice and returns below.
    const size_t word = line.find_first_not_of(' ');
    const size_t blank = line.find(' ', word);
    if (blank == std::string::npos) return;
    bool inQuotes = false;
    // In SLEEP 5 ' wait the scan starts at the blank at index 5 and meets the apostrophe at 8 with
    // a blank before it: reported. In don't a letter stands before it, so it passes. As the scan
    // starts after the first word, i - 1 can't fall below 0.
    for (size_t i = blank; i < line.size(); ++i) {
        if (line[i] == '"') inQuotes = !inQuotes;
        // Tested before the single apostrophe, or the first of a pair after a blank would be taken
        // for a comment. The pair leaves inQuotes as it is.
        if (line[i] == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
            ++i;  // two apostrophes stand for a double quote
            continue;
        }
        if (inQuotes || line[i] != '\'' || line[i - 1] != ' ') continue;
        check.Warning(FindingName::TrailingComment,
                      "a comment must stand on its own line: " + Quoted(line.substr(i)) +
                          " is part of this statement");
        return;
    }
}

}  // namespace

void CheckStatementLine(const std::string& line, int lineNumber,
                        const std::set<std::string>& labels, std::vector<Finding>& findings,
                        const CheckContext& context) {
    const LineCheck check{lineNumber, findings};
    const Statement statement = ParseStatement(line, CheckerPlaceholders());
    // Comes before the statement is looked up, so that lines with an unknown word get this finding
    // too.
    if (const std::string utf8 = FirstUtf8Sequence(line); !utf8.empty())
        check.Warning(FindingName::Utf8, "the text " + Quoted(utf8) +
                                             " looks like UTF-8: the shell shows each of its " +
                                             std::to_string(utf8.size()) +
                                             " bytes as a code page 437 character");
    // homeVariables may be null; the placeholders are then not checked.
    if (!context.strict && context.homeVariables)
        CheckPlaceholders(line, lineNumber, *context.homeVariables, findings);
    const StatementEntry* entry = FindStatement(statement.command);
    // The table holds the words of both levels, so a strict check must turn extension words away
    // itself.
    if (entry && context.strict && entry->level == Level::Extension) {
        check.Error(FindingName::NotIn094,
                    statement.command +
                        " is not in the 0.9.4 language: there it is an unknown word and does "
                        "nothing");
        return;
    }
    if (!entry) {
        if (statement.command.empty()) return;  // blanks only: nothing to run
        std::vector<std::string_view> words;
        // A strict check suggests original words only; a hint at an extension word would lead
        // straight to the next error.
        for (const StatementEntry& known : StatementTable())
            if (!context.strict || known.level == Level::Original) words.push_back(known.word);
        check.Error(FindingName::UnknownStatement, "unknown statement " +
                                                       Quoted(statement.command) +
                                                       DidYouMean(statement.command, words));
        return;
    }
    // Must come before the count: the lost arguments would make it look too low, and the open
    // quote would mislead the search for a trailing comment.
    if (statement.quoteLeftOpen) {
        check.Error(FindingName::UnclosedQuote,
                    "unclosed quote: the argument it opens, and any after it, are lost");
        return;
    }
    // Ahead of the count, since a comma in such a comment adds arguments; the writer then sees the
    // cause along with the wrong count.
    CheckTrailingComment(check, line);
    if (!CheckCount(check, *entry, statement)) return;
    if (!context.strict && entry->level == Level::Extension)
        CheckExtensionStatement(statement, *entry, check);
    // Goes only as far as the arguments given, so optional ones left out are not tested as empty
    // texts.
    for (int i = 1; i <= std::min(statement.argumentCount, entry->MostArguments()); ++i)
        CheckArgument(check, statement, i, entry->arguments[static_cast<size_t>(i - 1)], labels,
                      context);
    // What the third argument means depends on the kind in the second, which one table entry for
    // the statement can't express. An unknown kind was reported above and is passed over here.
    if (entry->arguments[1].use == ArgumentUse::KindWord) {
        const KindEntry* kind = FindKind(UpperCase(statement.args[2]));
        if (kind && kind->kind == kIcon) CheckIcon(check, statement.args[3]);
    }
}

}  // namespace zrn
