// SPDX-License-Identifier: MIT
// Apps built with the extension, run in the real shell: safe values, subs
// that call subs, mistakes that end the sub, text and lists, ticks, check
// boxes and questions, told by the dump's variables and the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

// The dump's "variables", unescaped as far as these tests need.
std::map<std::string, std::string> VariablesOf(const std::string& dump) {
    std::map<std::string, std::string> variables;
    size_t at = dump.find("\"variables\": {");
    // An empty map is also what an empty dump gives, so a run that wrote no d.json shows up in the
    // tests as "<unset>" for every name asked for.
    if (at == std::string::npos) return variables;
    // Each byte is a code point, written in UTF-8.
    const auto readString = [&](size_t& from) {
        // The index comes in on the opening quote and goes out one past the closing quote; the
        // loop over the pairs relies on both ends.
        std::string text;
        for (++from; from < dump.size() && dump[from] != '"'; ++from) {
            // Skipping the backslash takes the next character as it stands, so an escaped quote
            // joins the text instead of ending the string. This suits \" and \\, while an escape
            // such as \n would come out as the letter n.
            if (dump[from] == '\\') ++from;
            const auto byte = static_cast<unsigned char>(dump[from]);
            // A byte from 0xC0 up leads a two-byte UTF-8 sequence, which is folded back into the
            // single byte the shell held. C2 82 gives (2 << 6) | 2 = 0x82, so TextAndLists can
            // compare its results with "\x82" directly.
            if (byte >= 0xC0)
                text += static_cast<char>(((byte & 0x1F) << 6) | (dump[++from] & 0x3F));
            else
                text += dump[from];
        }
        ++from;
        return text;
    };
    // The searched text is 14 characters long, so at + 13 is its brace and the search starts
    // inside the object. With "{}" no quote follows, as the variables close the dump, and the loop
    // does not run.
    for (at = dump.find('"', at + 13); at != std::string::npos && dump[at] == '"';) {
        const std::string name = readString(at);
        at = dump.find('"', at);
        variables[name] = readString(at);
        // After a value come a comma, a newline and spaces before the next name's quote. Anything
        // else, such as the closing brace, ends the object.
        const size_t next = dump.find_first_not_of(",\n ", at);
        if (next == std::string::npos || dump[next] != '"') break;
        at = next;
    }
    return variables;
}

// What one run left behind. The dump keeps its JSON escapes and the trace is raw text, so the same
// value is searched for in two spellings; the variables are already unescaped.
struct AppRun {
    ProgramResult result;
    std::string dump, trace;
    std::map<std::string, std::string> variables;
};

// Runs scripts\t.zsf loaded by the autorun script; the events end with a
// dump to d.json.
AppRun RunApp(const TempHome& home, const std::string& script, const std::string& events,
              const std::string& extensions = "on", const std::string& clock = "") {
    // The autorun script does nothing but load t.zsf, so the tested script's own script_load runs
    // as the part of a LOAD, not as the autorun itself.
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD t.zsf\nend sub\n");
    home.Write("scripts/t.zsf", script);
    // The dump line is glued straight onto the caller's events. They must therefore end with a
    // newline, or with a bare delay such as "+4 ", which then becomes the delay of the dump
    // itself.
    home.Write("events", events + "dump d.json\nend\n");
    AppRun run;
    std::map<std::string, std::string> environment = {
        {"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}, {"ZRN_EXTENSIONS", extensions}};
    // An empty clock leaves ZRN_CLOCK out of the environment altogether, rather than setting it to
    // an empty string.
    if (!clock.empty()) environment["ZRN_CLOCK"] = clock;
    run.result = RunProgram("zrngui", "/DEV", home.path(), environment);
    // A file the run did not write reads as empty text, so the checks in the tests fail with a
    // message instead of touching an empty optional.
    run.dump = home.Read("d.json").value_or("");
    run.trace = home.Read("trace.txt").value_or("");
    run.variables = VariablesOf(run.dump);
    // EXPECT and not ASSERT, because GoogleTest's fatal checks return without a value and cannot
    // stand in a function that returns an AppRun.
    EXPECT_EQ(run.result.status, 0) << run.result.errors;
    return run;
}

// The name must be given in capitals, as the dump writes it: a script's bill is BILL here. The
// marker "<unset>" keeps a variable that does not exist apart from one that holds empty text,
// which several tests depend on.
std::string Get(const AppRun& run, const std::string& name) {
    const auto found = run.variables.find(name);
    return found == run.variables.end() ? "<unset>" : found->second;
}

// This is the second line of nearly every script here, so the statements after it are traced from
// t.zsf:3 on. The window covers x 100 to 400 and y 100 to 300, which is why a click at 250 200
// reaches window_click where no control lies in the way.
const std::string kWindow = "GUI.SETWINDOW App, 100, 100, 300, 200\n";

// Typed text with a quote and a comma goes into each argument whole.
TEST(Apps, SafeValuesAreNeverCutAgain) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "GUI.SETCONTROL 1, TEXTBOX, , 10, 10, 200, 21\n"
                                  "GUI.SETCONTROL 2, BUTTON, Go, 10, 40, 80, 28\n"
                                  "end sub\n"
                                  "sub control1_edit\nend sub\n"
                                  "sub control2_click\n"
                                  "GUI.GETCONTROL bill, 1\n"
                                  "SET copy, {bill}\n"
                                  "SET both, x{Bill}{bill}\n"
                                  "SET brace, \"{unset} {1x} {bill\"\n"
                                  "SET unset, 1\n"
                                  "SET again, {brace}\n"
                                  "IF {bill}, =, {copy}, same\n"
                                  "SET same, no\n"
                                  "$LABELSET same\n"
                                  "GUI.SETCONTROL 3, LABEL, {bill}, 5, 80, 150, 20\n"
                                  "SET word, SET\n"
                                  "{word} made, 1\n"
                                  "end sub\n",
                              "key Enter\nclick control 1\ntype 8\"5, x\nkey Enter\n"
                              "click control 2\n");
    // The value holds both characters that could break an argument list, a quote and a comma. COPY
    // and BOTH show it surviving one replacement and two side by side; {Bill} and {bill} name the
    // same variable.
    EXPECT_EQ(Get(run, "BILL"), "8\"5, x");
    EXPECT_EQ(Get(run, "COPY"), "8\"5, x");
    EXPECT_EQ(Get(run, "BOTH"), "x8\"5, x8\"5, x");
    // Unset variables and no names stay; a value is not looked at again.
    EXPECT_EQ(Get(run, "BRACE"), "{unset} {1x} {bill");
    // The script sets unset to 1 before copying brace into again. If a value put in were scanned a
    // second time, this would read "1 {1x} {bill".
    EXPECT_EQ(Get(run, "AGAIN"), "{unset} {1x} {bill");
    EXPECT_EQ(Get(run, "SAME"), "<unset>") << "the IF held and jumped";
    // Had {word} been replaced by its value, the line would have read SET made, 1 and MADE would
    // be 1.
    EXPECT_EQ(Get(run, "MADE"), "<unset>") << "the command word is never replaced";
    // The label got all of the value as its text, and the numbers after {bill} still landed in
    // left, top, width and height. A comma taken from the value would have shifted them. The dump
    // escapes the quote; the trace below does not.
    EXPECT_NE(run.dump.find("\"n\": 3, \"kind\": 3, \"left\": 5, \"top\": 80, \"width\": 150, "
                            "\"height\": 20, \"state\": 0, \"text\": \"8\\\"5, x\""),
              std::string::npos)
        << run.dump;
    EXPECT_NE(run.trace.find("SET copy, {bill} -- {bill} = \"8\"5, x\" -- COPY = \"8\"5, x\""),
              std::string::npos)
        << run.trace;
}

// RUN {cmd} runs the value as the command line; a value inside a longer
// command line is one word, so rm removes exactly the file named.
TEST(Apps, RunPutsValuesInAsOneWord) {
    TempHome home;
    // The first three names are pieces that cutting "my file, old.txt" at its spaces and comma
    // would give, so a wrong split deletes a file that must stay. The apostrophe in the last name
    // would upset quoting that merely wraps a value in single quotes.
    for (const char* name : {"my", "file", "old.txt", "my file, old.txt", "it's here"})
        home.Write(name, "x");
    // The home is set up by hand because this test starts zarno, not zrngui, and judges by the
    // files left instead of a dump. ZRN_EXTENSIONS is not set either, so {name} has to work
    // without it.
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD t.zsf\nend sub\n");
    home.Write("scripts/t.zsf", "sub script_load\n" + kWindow +
                                    "GUI.SETCONTROL 1, BUTTON, Remove, 10, 10, 80, 28\n"
                                    "GUI.SETCONTROL 2, BUTTON, Run, 100, 10, 80, 28\n"
                                    "SET f, \"my file, old.txt\"\n"
                                    "SET q, it's here\n"
                                    "SET cmd, \"echo ran > out.txt; echo {f} >> out.txt\"\n"
                                    "end sub\n"
                                    "sub control1_click\nRUN rm -- {f} {q}\nend sub\n"
                                    "sub control2_click\nRUN {cmd}\nend sub\n");
    // The lines "run 2" and "run 3" part the events: Remove is clicked in the first part and Run
    // in the second.
    home.Write("events",
               "key x\nclick control 1\n"
               "run 2\nkey x\nclick control 2\n"
               "run 3\nkey x\nkey F10\nkey e\nkey y\n");
    const ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(home.Exists("my"));
    EXPECT_TRUE(home.Exists("file"));
    EXPECT_TRUE(home.Exists("old.txt"));
    EXPECT_FALSE(home.Exists("my file, old.txt"));
    EXPECT_FALSE(home.Exists("it's here"));
    // {f} went into cmd when cmd was set, so RUN {cmd} has a finished command line in which ; and
    // > keep their meaning. Passed as one quoted word, it would have named a single odd command
    // and written no out.txt.
    EXPECT_EQ(home.Read("out.txt").value_or(""), "ran\nmy file, old.txt\n");
}

// A mistake ends the sub and every sub that called it; the next event runs.
TEST(Apps, AMistakeEndsTheWholeChain) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "SET log, start\n"
                                  "SET kept, outer\n"
                                  "CALL step\n"
                                  "SET log, \"%log% after\"\n"
                                  "end sub\n"
                                  "sub step\n"
                                  "SET log, \"%log% step\"\n"
                                  "LOCAL kept\n"
                                  "SET kept, inner\n"
                                  "CALC x, 1 / 0\n"
                                  "SET log, \"%log% on\"\n"
                                  "end sub\n"
                                  "sub window_click\n"
                                  "SET clicked, yes\n"
                                  "end sub\n",
                              "key Enter\n+4 key a\n+4 click 250 200\n");
    // The failing CALC sits in step: " on" would show that step went on after it, " after" that
    // script_load did.
    EXPECT_EQ(Get(run, "LOG"), "start step");
    // The failed CALC leaves its variable set but empty; "<unset>" here would mean it had not
    // touched X.
    EXPECT_EQ(Get(run, "X"), "");
    // The "key a" in the events answers the message box, so the click after it can reach the
    // window and start a new sub.
    EXPECT_EQ(Get(run, "CLICKED"), "yes");
    EXPECT_EQ(Get(run, "KEPT"), "outer") << "LOCAL gives it back however the sub ends";
    EXPECT_NE(run.trace.find("CALC x, 1 / 0 -- X = \"\" -- message box: CALC cannot work it out\n"),
              std::string::npos)
        << run.trace;
}

// Every statement a message box ended says why on the trace.
TEST(Apps, TheTraceSaysWhyAMessageBoxEndedAStatement) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "LOAD missing.zsf\n"
                                  "GOTO nowhere\n"
                                  "end sub\n"
                                  "sub window_click\n"
                                  "IF 1, ==, 1, x\n"
                                  "end sub\n",
                              "key Enter\n+4 key a\n+4 key a\n+4 click 250 200\n+4 key a\n");
    // All three lines are needed: the GOTO is traced although the LOAD before it failed, so a
    // missing script ends its statement but not the sub. The events hold one "key a" for each of
    // the three boxes, and the click that starts window_click comes after the second.
    for (const char* line :
         {"scripts\\t.zsf:3: LOAD missing.zsf -- message box: script not found\n",
          "scripts\\t.zsf:4: GOTO nowhere -- message box: label not found\n",
          "scripts\\t.zsf:7: IF 1, ==, 1, x -- message box: IF without a "
          "comparison\n"})
        EXPECT_NE(run.trace.find(line), std::string::npos) << line << run.trace;
}

TEST(Apps, CallReturnAndLocal) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "SET arg1, outer\n"
                                  "SET n, 5\n"
                                  "SET trail, \"\"\n"
                                  "CALL pad, {n}\n"
                                  "SET after1, {arg1}\n"
                                  "SET after2, {arg2}\n"
                                  "CALL early\n"
                                  "CALL count, 3\n"
                                  "end sub\n"
                                  "sub pad\n"
                                  "LOCAL n, fresh\n"
                                  "SET n, changed\n"
                                  "SET fresh, made\n"
                                  "SET padded, 00{arg1}\n"
                                  "SET seen2, {arg2}\n"
                                  "CALL inner, x, \"y, z\"\n"
                                  "SET back1, {arg1}\n"
                                  "end sub\n"
                                  "sub inner\n"
                                  "SET got, {arg1}/{arg2}\n"
                                  "end sub\n"
                                  "sub early\n"
                                  "SET e1, yes\n"
                                  "RETURN\n"
                                  "SET e2, no\n"
                                  "end sub\n"
                                  "sub count\n"
                                  "IF {arg1}, <=, 0, done\n"
                                  "SET trail, %trail%{arg1}\n"
                                  "CALC next, {arg1} - 1\n"
                                  "CALL count, {next}\n"
                                  "$LABELSET done\n"
                                  "end sub\n",
                              "key Enter\n");
    // ARG1 and ARG2 belong to the running call. pad is given one argument, so {arg2} stays as
    // written in it; inner's x and y, z are gone again when pad sets BACK1; and the caller's own
    // arg1 is back in AFTER1. LOCAL returns N to 5 and FRESH to not being set at all. count calls
    // itself with 3, 2, 1 and 0, adding to TRAIL until the IF jumps at 0, which gives "321" and
    // leaves NEXT at 0.
    const std::map<std::string, std::string> expected = {
        {"PADDED", "005"},   {"SEEN2", "{arg2}"}, {"N", "5"},          {"FRESH", "<unset>"},
        {"GOT", "x/y, z"},   {"BACK1", "5"},      {"AFTER1", "outer"}, {"AFTER2", "{arg2}"},
        {"E1", "yes"},       {"E2", "<unset>"},   {"TRAIL", "321"},    {"ARG1", "outer"},
        {"ARG2", "<unset>"}, {"NEXT", "0"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(Get(run, name), value) << name;
    // The trace shows the value put in, then the depth entered and the arguments set, before the
    // called sub's first line. The three lines must follow each other directly.
    EXPECT_NE(run.trace.find("scripts\\t.zsf:6: CALL pad, {n} -- {n} = \"5\" -- depth 1 -- "
                             "ARG1 = \"5\"\nscripts\\t.zsf:12: sub pad\n"
                             "scripts\\t.zsf:13: LOCAL n, fresh -- depth 1\n"),
              std::string::npos)
        << run.trace;
    EXPECT_NE(run.trace.find("scripts\\t.zsf:26: RETURN -- depth 1\n"), std::string::npos);
}

// Calls nest 16 deep; a 17th, or a sub the file lacks, ends the chain.
TEST(Apps, CallsNestSixteenDeep) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "SET d, 0\n"
                                  "CALL deep\n"
                                  "SET after, no\n"
                                  "end sub\n"
                                  "sub deep\n"
                                  "CALC d, %d% + 1\n"
                                  "CALL deep\n"
                                  "SET after, no\n"
                                  "end sub\n"
                                  "sub window_click\n"
                                  "CALL nothere, 1\n"
                                  "SET after, no\n"
                                  "end sub\n",
                              "key Enter\n+4 key a\n+4 click 250 200\n+4 key a\n");
    // Each deep adds 1 before it calls itself, so the sixteenth sets D to 16 and its own CALL is
    // the one refused.
    EXPECT_EQ(Get(run, "D"), "16");
    // AFTER would be set by any sub that went on after its CALL: script_load, one of the sixteen
    // deeps, or window_click.
    EXPECT_EQ(Get(run, "AFTER"), "<unset>");
    // The refused CALL nothere, 1 must not leave its argument behind.
    EXPECT_EQ(Get(run, "ARG1"), "<unset>");
    EXPECT_NE(run.trace.find("CALL deep -- message box: nested too deeply\n"), std::string::npos)
        << run.trace;
    EXPECT_NE(run.trace.find("CALL nothere, 1 -- message box: sub not found\n"), std::string::npos);
}

// %ticks% counts the day's clock from midnight, across it too.
TEST(Apps, TicksCountFromMidnight) {
    const std::string script = "sub script_load\n" + kWindow +
                               "SET start, %ticks%\n"
                               "SET ticks, 5\n"
                               "end sub\n"
                               "sub window_click\n"
                               "SET later, %ticks%\n"
                               "end sub\n";
    // One run with its starting clock and the lower bounds for the two readings; the upper bounds
    // are added in the loop as slack for the ticks the run itself takes.
    struct Case {
        std::string clock;
        long start, later;  // the least each can be
    };
    // 09:30 is 34200 seconds, 622,662 ticks; 23:59:59 is 1,573,022.
    const Case cases[] = {{"2026-05-04 09:30:00", 622662, 622662 + 182},
                          {"2026-05-04 23:59:59", 1573022, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        TempHome home;
        const AppRun run = RunApp(home, script, "key Enter\n+182 click 250 200\n", "on", c.clock);
        // std::stol throws on "<unset>", so a run that did not set START or LATER ends the test
        // with an exception instead of comparing a made-up number.
        const long start = std::stol(Get(run, "START"));
        const long later = std::stol(Get(run, "LATER"));
        EXPECT_GE(start, c.start);
        EXPECT_LT(start, c.start + 5);
        EXPECT_GE(later, c.later);
        EXPECT_LT(later, c.later + 15);
        // SET ticks, 5 makes no variable, and window_click still reads the clock afterwards, as
        // the bounds on LATER show.
        EXPECT_EQ(Get(run, "TICKS"), "<unset>");
    }
}

// Each TEXT statement sets its first argument; one run holds every case.
TEST(Apps, TextAndLists) {
    struct Case {
        std::string word, arguments, value;  // arguments after the variable
    };
    // The last case turns 200 x into 200 xy, 400 characters. The loop here stops at 256, and the
    // resize drops one, so the expected text ends in x: the cut may fall inside a replacement.
    std::string cutRepeat;  // results are cut at 255 characters
    while (cutRepeat.size() < 255) cutRepeat += "xy";
    cutRepeat.resize(255);
    // Positions count from 1, and -1 means true. Replacing is one pass that does not look at its
    // own output: aaa with aa to a gives aa, not a. 2.675 has no exact double and the nearest lies
    // just below it, so 2.68 needs rounding by the decimal digits; halves go away from zero, and a
    // result of zero carries no minus. An item out of range reads as empty, while deleting one
    // leaves the list as it was. The bytes \x82 and \x90 come back unchanged from the case words.
    const std::vector<Case> cases = {
        {"TEXT.LEN", "", "0"},
        {"TEXT.LEN", "\"a, b\"", "4"},
        {"TEXT.MID", "abcdef, 2, 3", "bcd"},
        {"TEXT.MID", "abcdef, 4", "def"},
        {"TEXT.MID", "abcdef, 5, 10", "ef"},
        {"TEXT.MID", "abcdef, 0, 2", ""},
        {"TEXT.MID", "abcdef, 7", ""},
        {"TEXT.MID", "abcdef, 2, 0", ""},
        {"TEXT.FIND", "Hello World, WORLD", "7"},
        {"TEXT.FIND", "Hello, z", "0"},
        {"TEXT.FIND", "Hello, \"\"", "0"},
        {"TEXT.REPLACE", "aXa xa, a, ab", "abXab xab"},
        {"TEXT.REPLACE", "aaa, aa, a", "aa"},
        {"TEXT.REPLACE", "Aa, a, b", "Ab"},
        {"TEXT.REPLACE", "abc, \"\", z", "abc"},
        {"TEXT.UPPER", "caf\x82 ok", "CAF\x82 OK"},
        {"TEXT.LOWER", "ABC\x90", "abc\x90"},
        {"TEXT.TRIM", "\"  two words  \"", "two words"},
        {"TEXT.FORMAT", "12.5, 2", "12.50"},
        {"TEXT.FORMAT", "2.675, 2", "2.68"},
        {"TEXT.FORMAT", "2.5, 0", "3"},
        {"TEXT.FORMAT", "-2.5, 0", "-3"},
        {"TEXT.FORMAT", "-0.004, 2", "0.00"},
        {"TEXT.FORMAT", "-0.4, 0", "0"},
        {"TEXT.FORMAT", "9.996, 2", "10.00"},
        {"TEXT.FORMAT", "&HFF, 1", "255.0"},
        {"TEXT.FORMAT", "0.000012345, 10", "0.0000123450"},
        {"TEXT.FORMAT", "1E3, 0", "1000"},
        {"TEXT.ISNUM", "\" 1.5E3 \"", "-1"},
        {"TEXT.ISNUM", "-&HF", "-1"},
        {"TEXT.ISNUM", "12a", "0"},
        {"TEXT.ISNUM", "\"\"", "0"},
        {"TEXT.ITEM", "milk|eggs|bread, 2", "eggs"},
        {"TEXT.ITEM", "milk|eggs, 3", ""},
        {"TEXT.ITEM", "\"a, b;c\", 2, ;", "c"},
        {"TEXT.ITEM", "a||c, 2", ""},
        {"TEXT.COUNT", "\"\"", "0"},
        {"TEXT.COUNT", "a", "1"},
        {"TEXT.COUNT", "a||c", "3"},
        {"TEXT.COUNT", "a;b;c, ;", "3"},
        {"TEXT.DELETE", "milk|eggs|bread, 3", "milk|eggs"},
        {"TEXT.DELETE", "milk|eggs|bread, 1", "eggs|bread"},
        {"TEXT.DELETE", "milk|eggs|bread, 2", "milk|bread"},
        {"TEXT.DELETE", "milk, 1", ""},
        {"TEXT.DELETE", "milk|eggs, 0", "milk|eggs"},
        {"TEXT.DELETE", "milk|eggs, 3", "milk|eggs"},
        {"TEXT.REPLACE", std::string(200, 'x') + ", x, xy", cutRepeat},
    };
    std::string script = "sub script_load\n" + kWindow;
    // The case's index names its variable, so case 2 becomes "TEXT.MID r2, abcdef, 2, 3" and is
    // read back as R2. Cases can be added or moved without renumbering anything.
    for (size_t i = 0; i < cases.size(); ++i)
        script += cases[i].word + " r" + std::to_string(i) + ", " + cases[i].arguments + "\n";
    TempHome home;
    const AppRun run = RunApp(home, script + "end sub\n", "key Enter\n");
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Get(run, "R" + std::to_string(i)), cases[i].value)
            << cases[i].word << " " << cases[i].arguments;
}

// GUI.SETCHECKED ticks and unticks check boxes, drawn at once; GUI.ASK
// waits for Y, N, Enter or Esc.
TEST(Apps, CheckBoxesAndQuestions) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "GUI.SETCONTROL 1, CHECKBOX, , 10, 10, 0, 0\n"
                                  "GUI.SETCONTROL 2, CHECKBOX, , 10, 40, 0, 0\n"
                                  "GUI.SETCONTROL 3, LABEL, x, 40, 10, 50, 20\n"
                                  "GUI.SETCONTROL 4, BUTTON, Go, 150, 10, 80, 28\n"
                                  "GUI.SETCHECKED 1, -1\n"
                                  "GUI.SETCHECKED 3, -1\n"
                                  "SET answers, \"\"\n"
                                  "end sub\n"
                                  "sub control1_click\nend sub\n"
                                  "sub control2_click\nend sub\n"
                                  "sub control4_click\n"
                                  "GUI.SETCHECKED 1, 0\n"
                                  "GUI.SETCHECKED 2, -1\n"
                                  "GUI.GETCHECKED one, 1\n"
                                  "GUI.GETCHECKED two, 2\n"
                                  "GUI.ASK ok, \"Remove it?||milk\"\n"
                                  "SET answers, %answers%/{ok}\n"
                                  "end sub\n",
                              "key Enter\n+4 shot before.png\n"
                              "click control 4\n+4 key x\n+4 key y\n+4 shot after.png\n"
                              "click control 4\n+4 key Esc\nclick control 4\n+4 key N\n"
                              "click control 4\n+4 key Enter\nclick control 4\n+4 key n\n+4 ");
    // Each click on Go adds a slash and one answer: y, Esc, N, Enter and n give -1, 0, 0, -1 and
    // 0. The x pressed first adds nothing, so the question was still waiting after it. The events
    // end in "+4 ", which holds the dump back until the last answer is in.
    EXPECT_EQ(Get(run, "ANSWERS"), "/-1/0/0/-1/0");
    EXPECT_EQ(Get(run, "ONE"), "0");
    EXPECT_EQ(Get(run, "TWO"), "-1");
    EXPECT_NE(run.dump.find("\"n\": 3, \"kind\": 3, \"left\": 40, \"top\": 10, \"width\": 50, "
                            "\"height\": 20, \"state\": 0"),
              std::string::npos)
        << "a label takes no tick";
    // A tick's black stroke at (5, 8) of each box, whose client area starts at (107, 125).
    const std::optional<PalettedImage> before = ReadPalettedPng(home.path() + "/before.png");
    const std::optional<PalettedImage> after = ReadPalettedPng(home.path() + "/after.png");
    // Fatal, since reading a pixel from an image that was not found would dereference an empty
    // optional.
    ASSERT_TRUE(before && after);
    // Box 1 stands at (10, 10) in the client area, so its stroke is at 107 + 10 + 5 = 122 and 125
    // + 10 + 8 = 143; box 2 is 30 lower, at 173. Colour 0 is the tick and 15 the empty box, and
    // the two boxes swap between the shots.
    EXPECT_EQ(before->At(122, 143), 0);
    EXPECT_EQ(before->At(122, 173), 15);
    EXPECT_EQ(after->At(122, 143), 15);
    EXPECT_EQ(after->At(122, 173), 0);
}

// A box ticked while LOAD runs the load sub is drawn with its window, not
// before it, where the window has not yet settled (and, behind its loader,
// the window shows no controls).
TEST(Apps, ABoxTickedWhileLoadingIsDrawnWithItsWindow) {
    TempHome home;
    // Written before RunApp, which starts the program at once and adds just its own three files to
    // the home. The script places its window twice, at top 50 and then at top 300, with the tick
    // set in between.
    home.Write("scripts/b.zsf",
               "sub script_load\n"
               "GUI.SETWINDOW B, 300, 50, 200, 100\n"
               "GUI.SETCONTROL 1, CHECKBOX, , 10, 10, 0, 0\n"
               "GUI.SETCHECKED 1, -1\n"
               "GUI.SETWINDOW B, 300, 300, 200, 100\n"
               "end sub\n");
    RunApp(home,
           "sub script_load\n" + kWindow +
               "GUI.SETCONTROL 1, BUTTON, Load, 10, 10, 80, 28\nend sub\n"
               "sub control1_click\nLOAD b.zsf\nend sub\n",
           "key Enter\nclick control 1\n+4 shot loaded.png\n");
    const std::optional<PalettedImage> shot = ReadPalettedPng(home.path() + "/loaded.png");
    ASSERT_TRUE(shot);
    // With the same offsets as above, a tick drawn too early would be at 300 + 7 + 10 + 5 = 322
    // and 50 + 25 + 10 + 8 = 93. That point lies above the loader's window, whose top is 100, so
    // it should match the bare screen at (630, 5).
    EXPECT_EQ(shot->At(322, 93), shot->At(630, 5)) << "nothing where the window first stood";
    // The same point of the box 250 lower, after the second SETWINDOW, and below the loader's
    // window, which ends at 300.
    EXPECT_EQ(shot->At(322, 343), 7) << "the window where it settled, not active";
}

// Switched off, every new word is unknown and {name} and %ticks% stay: the
// run is the one the same script gives with comment lines in their place.
TEST(Apps, SwitchedOffTheNewWordsDoNothing) {
    // The words are chosen so that each would leave a mark if it worked: a label from other,
    // variables, a tick, a waiting question. RETURN comes last, as it would keep label 1 from
    // being made.
    const std::string words =
        "CALL other\nLOCAL x\nTEXT.LEN n, abc\nTEXT.FORMAT f, x, 2\nGUI.SETCHECKED 3, -1\n"
        "GUI.ASK a, Sure?\nRETURN\n";
    // Both scripts need the same number of lines, so that the two runs read their files in step
    // and their dumps can be compared whole.
    std::string comments;  // one comment line for each line of words
    for (char c : words)
        if (c == '\n') comments += "'\n";
    const auto script = [&](const std::string& lines) {
        return "sub script_load\n" + kWindow + "GUI.SETCONTROL 3, CHECKBOX, , 5, 60, 0, 0\n" +
               lines + "GUI.SETCONTROL 1, LABEL, {x} %ticks%, 5, 5, 150, 20\nend sub\n" +
               "sub other\nGUI.SETCONTROL 2, LABEL, called, 5, 30, 150, 20\nend sub\n";
    };
    TempHome off, comment;
    const AppRun withWords = RunApp(off, script(words), "key Enter\n+4 ", "off");
    const AppRun withComments = RunApp(comment, script(comments), "key Enter\n+4 ", "off");
    // Each run has its own temporary home, so the path is the one expected difference. It is cut
    // up to the next comma; the check for npos is needed because erase throws on a position past
    // the end.
    const auto withoutHome = [](std::string dump) {
        const size_t at = dump.find("\"home\": ");
        return at == std::string::npos ? dump : dump.erase(at, dump.find(',', at) - at);
    };
    EXPECT_EQ(withoutHome(withWords.dump), withoutHome(withComments.dump));
    // This also rules out two empty dumps, which would pass the comparison above.
    EXPECT_NE(withWords.dump.find("\"text\": \"{x} %ticks%\""), std::string::npos);
    EXPECT_EQ(withWords.dump.find("\"text\": \"called\""), std::string::npos);
    EXPECT_NE(withWords.dump.find("\"variables\": {}"), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
