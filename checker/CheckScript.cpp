// SPDX-License-Identifier: MIT
// Checking a whole script: its subs, labels and reachable lines, as RunSub
// and GOTO would find them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "checker/Check.h"
#include "script/Language.h"
#include "script/Parse.h"
#include "script/ScriptLines.h"
#include "state/State.h"

namespace zrn {

PlaceholderValues CheckerPlaceholders() {
    // The shell's widths (hh:mm:ss, mm-dd-yyyy, the day's largest tick
    // count), so that layout checks measure what the shell would show.
    return PlaceholderValues{[] { return std::string("00:00:00"); },
                             [] { return std::string("01-01-2000"); }, nullptr,
                             [] { return std::string("1573039"); }};
}

namespace {

std::string Trimmed(const std::string& text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

// What the line after "sub " names, when the line reads as a header at all
// (blanks trimmed, lower-cased); tabs are kept as RunSub keeps them.
std::optional<std::string> HeaderName(const std::string& line) {
    const std::string lowered = LowerCase(Trimmed(line, " "));
    if (lowered.rfind("sub ", 0) != 0) return std::nullopt;
    return lowered.substr(4);
}

// A line the shell skips (') or finds no statement in (REM): never a finding.
// What it says, when it is one: the text after the mark.
std::optional<std::string> CommentText(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    if (line[first] == '\'') return line.substr(first + 1);
    if (ParseStatement(line, CheckerPlaceholders()).command != "REM") return std::nullopt;
    const size_t blank = line.find(' ', first);
    return blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

// "zrncheck: allow NAME[,NAME]" in a comment: the names, as written. Blanks
// may stand around the commas; what follows the list is a remark.
std::optional<std::vector<std::string>> AllowedInComment(const std::string& comment) {
    constexpr std::string_view kMark = "zrncheck:";
    const std::string text = Trimmed(comment, " ");
    if (LowerCase(text.substr(0, kMark.size())) != kMark) return std::nullopt;
    const std::string rest = Trimmed(text.substr(kMark.size()), " ");
    if (LowerCase(rest.substr(0, 6)) != "allow ") return std::nullopt;
    std::vector<std::string> names;
    std::string name;
    bool wantMore = true;  // a comma came since the last name
    for (const char c : rest.substr(6) + " ") {
        if (c == ',') {
            if (!name.empty()) names.push_back(name);
            name.clear();
            wantMore = true;
        } else if (c == ' ') {
            if (name.empty()) continue;
            names.push_back(name);
            name.clear();
            wantMore = false;
        } else if (name.empty() && !wantMore) {
            break;  // a word not joined by a comma: the remark begins
        } else {
            name += c;
            wantMore = true;
        }
    }
    return names;
}

// Every name an event, a LOAD, the shutdown or (the extension's) a timer
// runs a sub by.
const std::vector<std::string>& CallableSubs(bool strict) {
    static const auto make = [](bool withTimer) {
        std::vector<std::string> all(kFixedSubs.begin(), kFixedSubs.end());
        if (withTimer) all.emplace_back(kTimerSub);
        for (int control = 1; control <= kControls; ++control)
            for (const KindEntry& kind : KindTable()) {
                const std::string name = EventSubFor(control, kind.kind);
                if (!name.empty() && std::find(all.begin(), all.end(), name) == all.end())
                    all.push_back(name);
            }
        return all;
    };
    static const std::vector<std::string> names = make(true), names094 = make(false);
    return strict ? names094 : names;
}

struct Scan {
    Scan(std::vector<Finding>& out, const CheckContext& check) : findings(out), context(check) {}

    std::vector<Finding>& findings;
    const CheckContext& context;
    std::set<std::string> labels;
    std::map<std::string, int> subs;  // name to the line of its first header
    std::vector<Stretch> stretches;
    // The kinds the script gives each control number (kNoControl for a
    // word of no kind), to tell an event sub that its control never fires.
    std::map<int, std::set<int16_t>> controlKinds;
    // A control number from a placeholder may be any control's.
    bool anyControl = false;
    // Every sub header's name, for CALL; the variables read from text boxes.
    std::set<std::string> allSubs, calledSubs;
    std::set<std::string> typed;

    // Where the lines now read would run: inside a sub, after a label
    // outside one (a GOTO lands there), or nowhere.
    std::string openSub;
    int openSubLine = 0;
    bool reachable = false;
    bool deadReported = false;
    bool unloadedMe = false;  // a GUI.UNLOAD ME or GUI.RELOAD ME ran in this stretch

    void Warning(int line, FindingName name, std::string text) {
        findings.push_back({line, Severity::Warning, name, std::move(text)});
    }

    void StartStretch() {
        unloadedMe = false;
        deadReported = false;
    }

    void Header(int line, const std::string& name) {
        if (openSubLine != 0)
            Warning(openSubLine, FindingName::MissingEndSub,
                    "sub " + openSub + " has no 'end sub' before the sub at line " +
                        std::to_string(line) + ": it runs on into that one");
        openSub = name;
        openSubLine = line;
        reachable = true;
        StartStretch();
        stretches.push_back({name, {}});
        if (!name.empty() && name[0] == ' ') {
            Warning(line, FindingName::HeaderBlanks,
                    "two blanks after 'sub': no name finds this header");
            return;
        }
        if (name.find('\t') != std::string::npos) {
            Warning(line, FindingName::StructureTab,
                    "a tab in this header keeps any event from finding it: use blanks");
            return;
        }
        if (const auto first = subs.find(name); first != subs.end()) {
            Warning(line, FindingName::DuplicateSub,
                    "sub " + name + " again: only the first one, at line " +
                        std::to_string(first->second) + ", ever runs");
            return;
        }
        subs.emplace(name, line);
        const std::vector<std::string>& callable = CallableSubs(context.strict);
        if (std::find(callable.begin(), callable.end(), name) != callable.end()) {
            CheckControlEvent(line, name);
            return;
        }
        // A sub that a CALL of this file runs needs no event.
        if (!context.strict && calledSubs.contains(name)) return;
        std::vector<std::string_view> names(callable.begin(), callable.end());
        int control = 0;
        char rest = 0;
        if (std::sscanf(name.c_str(), "control%d%c", &control, &rest) == 2 && rest == '_' &&
            (control < 1 || control > kControls)) {
            Warning(line, FindingName::UnknownEvent,
                    "no event runs a sub named " + name + ": controls are numbered 1 to 15");
            return;
        }
        Warning(line, FindingName::UnknownEvent,
                "no event runs a sub named " + name + DidYouMean(name, names));
    }

    // controlN_click and the like run only for a control of a kind whose
    // event that is; a control the script never sets runs none.
    void CheckControlEvent(int line, const std::string& name) {
        int control = 0;
        if (std::sscanf(name.c_str(), "control%d", &control) != 1 || anyControl) return;
        const auto kinds = controlKinds.find(control);
        if (kinds == controlKinds.end()) {
            Warning(line, FindingName::EventNeverRuns,
                    "this script never sets control " + std::to_string(control) + ", so " + name +
                        " never runs");
            return;
        }
        std::string runs;
        for (const int16_t kind : kinds->second) {
            const std::string event = EventSubFor(control, kind);
            if (event == name) return;
            if (!event.empty() && runs.find(event) == std::string::npos)
                runs += (runs.empty() ? "" : " or ") + event;
        }
        Warning(line, FindingName::EventNeverRuns,
                "control " + std::to_string(control) + " is never of a kind whose event is " +
                    name + (runs.empty() ? "" : ": it runs " + runs));
    }

    void End() {
        openSub.clear();
        openSubLine = 0;
        reachable = false;
        StartStretch();
    }

    void Label(int line, const std::string& name) {
        if (name.empty())
            Warning(line, FindingName::EmptyLabel,
                    "a label line without a name: every GOTO that searches past it "
                    "shows a message");
        if (openSubLine == 0 && !name.empty()) {
            reachable = true;
            StartStretch();
            stretches.push_back({"", {}});
        } else if (!stretches.empty()) {
            stretches.back().lines.emplace_back(line, kJumpTarget);
        }
    }

    // What the extension's subs that call subs may do wrong.
    void Calls(int line, const std::string& text, const zrn::Statement& statement) {
        const LineCheck check{line, findings};
        CheckUnquotedInput(text, typed, check);
        const std::string& word = statement.command;
        if ((word == "RETURN" || word == "LOCAL") && openSubLine == 0)
            check.Warning(FindingName::OutsideSub,
                          word + " outside any sub: it belongs in a sub, which it " +
                              (word == "RETURN" ? "ends" : "keeps the variables for"));
        if (word != "CALL" || statement.argumentCount < 1) return;
        const std::string name = LowerCase(TrimBlanks(statement.args[1]));
        if (name.empty() || HoldsPlaceholder(name) || allSubs.contains(name)) return;
        check.Error(FindingName::CallSub, "CALL " + name + ": the file has no sub " + name +
                                              ": the shell shows \"Sub not found\" and the " +
                                              "sub ends");
    }

    void Statement(int line, const std::string& text) {
        if (!reachable) {
            if (!deadReported)
                Warning(line, FindingName::NeverRuns,
                        "outside any sub and after no label: this line never runs");
            deadReported = true;
            return;
        }
        if (unloadedMe) {
            Warning(line, FindingName::AfterUnloadMe,
                    "runs after GUI.UNLOAD ME closed this window: it acts on the window "
                    "that became active");
            unloadedMe = false;  // once per stretch is enough
        }
        CheckStatementLine(text, line, labels, findings, context);
        if (!stretches.empty()) stretches.back().lines.emplace_back(line, text);
        const zrn::Statement statement = ParseStatement(text, CheckerPlaceholders());
        if ((statement.command == "GOTO" || (statement.command == "IF" && !context.strict)) &&
            openSub == "script_unload")
            Warning(line, FindingName::GotoInUnload,
                    statement.command +
                        " in script_unload: at shutdown the label is looked up in the script "
                        "of the window that is active, which need not be this one");
        if (!context.strict) Calls(line, text, statement);
        if ((statement.command == "GUI.UNLOAD" || statement.command == "GUI.RELOAD") &&
            UpperCase(statement.args[1]) == "ME")
            unloadedMe = true;
    }
};

std::string JoinedNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (const int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// A header or end line that only a tab keeps from being one.
std::optional<std::string> TabbedStructure(const std::string& line) {
    const std::string withoutTabs = Trimmed(line, " \t");
    if (withoutTabs == Trimmed(line, " ") && LowerCase(withoutTabs).rfind("sub\t", 0) != 0)
        return std::nullopt;
    const std::string lowered = LowerCase(withoutTabs);
    if (lowered == "end sub") return "end line";
    if (lowered.rfind("sub ", 0) == 0 || lowered.rfind("sub\t", 0) == 0) return "sub header";
    return std::nullopt;
}

// The allow comments of a script: for the whole file (before the first sub)
// or for the next line that is neither blank nor a comment.
class Allows {
public:
    void Comment(int line, const std::vector<std::string>& words, bool wholeFile,
                 std::vector<Finding>& findings) {
        for (const std::string& word : words) {
            const std::optional<FindingName> name = FindingNameOf(word);
            if (!name) {
                std::vector<std::string_view> known;
                for (const FindingNameEntry& entry : FindingNameTable())
                    known.push_back(entry.word);
                findings.push_back(
                    {line, Severity::Warning, FindingName::UnknownAllow,
                     "no finding is named '" + word + "'" + DidYouMean(word, known)});
            } else if (wholeFile) {
                file_.insert(*name);
            } else {
                waiting_.insert(*name);
            }
        }
    }
    // Every line passes here first; comments and blank lines keep what waits.
    void Line(int line, const std::string& text) {
        std::string body = text;
        std::replace(body.begin(), body.end(), '\t', ' ');
        if (waiting_.empty() || Trimmed(body, " ").empty() || CommentText(body)) return;
        for (const FindingName name : waiting_) lines_.insert({line, name});
        waiting_.clear();
    }
    bool Silences(const Finding& finding) const {
        return file_.contains(finding.name) || lines_.contains({finding.line, finding.name});
    }

private:
    std::set<FindingName> file_;
    std::set<FindingName> waiting_;
    std::set<std::pair<int, FindingName>> lines_;
};

}  // namespace

std::vector<Finding> CheckScript(const std::vector<std::string>& lines,
                                 const CheckContext& context) {
    std::vector<Finding> findings;
    Scan scan(findings, context);
    std::map<std::string, std::vector<int>> labelLines;
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        if (const auto label = LabelName(line); label && !label->empty()) {
            scan.labels.insert(*label);
            labelLines[*label].push_back(static_cast<int>(index) + 1);
        }
        if (const auto name = HeaderName(line)) scan.allSubs.insert(Trimmed(*name, " "));
        std::string body = line;
        std::replace(body.begin(), body.end(), '\t', ' ');
        const zrn::Statement statement = ParseStatement(body, CheckerPlaceholders());
        const StatementEntry* entry = FindStatement(statement.command);
        if (entry && statement.command == "GUI.GETCONTROL" && IsVariableName(statement.args[1]))
            scan.typed.insert(UpperCase(statement.args[1]));
        if (entry && statement.command == "CALL")
            scan.calledSubs.insert(LowerCase(TrimBlanks(statement.args[1])));
        if (!entry || entry->arguments[1].use != ArgumentUse::KindWord) continue;
        if (!context.strict && HoldsPlaceholder(statement.args[1])) scan.anyControl = true;
        if (const auto control = ControlNumberOf(statement.args[1])) {
            const KindEntry* kind = FindKind(UpperCase(statement.args[2]));
            scan.controlKinds[static_cast<int>(*control)].insert(kind ? kind->kind : kNoControl);
        }
    }

    Allows allows;
    bool beforeFirstSub = true;
    for (size_t index = 0; index < lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        const std::string& line = lines[index];
        allows.Line(number, line);
        if (const auto name = HeaderName(line)) {
            beforeFirstSub = false;
            scan.Header(number, *name);
            continue;
        }
        if (IsEndLine(line)) {
            scan.End();
            continue;
        }
        if (const auto what = TabbedStructure(line)) {
            scan.Warning(number, FindingName::StructureTab,
                         "this " + *what + " has a tab that keeps it from being read " +
                             "as one: use blanks");
            continue;
        }
        if (const auto label = LabelName(line)) {
            scan.Label(number, *label);
            continue;
        }
        std::string body = line;
        std::replace(body.begin(), body.end(), '\t', ' ');
        if (const auto comment = CommentText(body)) {
            if (const auto names = AllowedInComment(*comment))
                allows.Comment(number, *names, beforeFirstSub, findings);
            continue;
        }
        if (Trimmed(body, " ").empty()) continue;
        scan.Statement(number, body);
    }
    // Every GOTO finds the first; a label used twice is a mistake at both.
    for (const auto& [label, at] : labelLines) {
        if (at.size() < 2) continue;
        for (const int line : at)
            scan.Warning(line, FindingName::LabelTwice,
                         "label " + label + " is set " + std::to_string(at.size()) +
                             " times in this file (lines " + JoinedNumbers(at) + "): every GOTO " +
                             label + " goes to line " + std::to_string(at.front()));
    }
    if (!scan.subs.contains("script_load"))
        scan.Warning(1, FindingName::NoScriptLoad,
                     "no sub script_load: loading this script runs nothing, and its window "
                     "has no size");
    std::set<std::string> subNames;
    for (const auto& [name, line] : scan.subs) subNames.insert(name);
    CheckLayout(scan.stretches, subNames, findings);
    std::erase_if(findings, [&](const Finding& f) { return allows.Silences(f); });
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

}  // namespace zrn
