// SPDX-License-Identifier: MIT
// Apps built with the extension, run in the real shell: safe values, subs
// that call subs, mistakes that end the sub, text and lists, ticks, check
// boxes and questions, told by the dump's variables and the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// The dump's "variables", unescaped as far as these tests need.
std::map<std::string, std::string> VariablesOf(const std::string& dump) {
    std::map<std::string, std::string> variables;
    size_t at = dump.find("\"variables\": {");
    if (at == std::string::npos) return variables;
    const auto readString = [&](size_t& from) {
        std::string text;
        for (++from; from < dump.size() && dump[from] != '"'; ++from) {
            if (dump[from] == '\\') ++from;
            text += dump[from];
        }
        ++from;
        return text;
    };
    for (at = dump.find('"', at + 13); at != std::string::npos && dump[at] == '"';) {
        const std::string name = readString(at);
        at = dump.find('"', at);
        variables[name] = readString(at);
        const size_t next = dump.find_first_not_of(",\n ", at);
        if (next == std::string::npos || dump[next] != '"') break;
        at = next;
    }
    return variables;
}

struct AppRun {
    ProgramResult result;
    std::string dump, trace;
    std::map<std::string, std::string> variables;
};

// Runs scripts\t.zsf loaded by the autorun script; the events end with a
// dump to d.json.
AppRun RunApp(const TempHome& home, const std::string& script, const std::string& events,
              const std::string& extensions = "on", const std::string& clock = "") {
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD t.zsf\nend sub\n");
    home.Write("scripts/t.zsf", script);
    home.Write("events", events + "dump d.json\nend\n");
    AppRun run;
    std::map<std::string, std::string> environment = {
        {"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}, {"ZRN_EXTENSIONS", extensions}};
    if (!clock.empty()) environment["ZRN_CLOCK"] = clock;
    run.result = RunProgram("zrngui", "/DEV", home.path(), environment);
    run.dump = home.Read("d.json").value_or("");
    run.trace = home.Read("trace.txt").value_or("");
    run.variables = VariablesOf(run.dump);
    EXPECT_EQ(run.result.status, 0) << run.result.errors;
    return run;
}

std::string Get(const AppRun& run, const std::string& name) {
    const auto found = run.variables.find(name);
    return found == run.variables.end() ? "<unset>" : found->second;
}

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
    EXPECT_EQ(Get(run, "BILL"), "8\"5, x");
    EXPECT_EQ(Get(run, "COPY"), "8\"5, x");
    EXPECT_EQ(Get(run, "BOTH"), "x8\"5, x8\"5, x");
    // Unset variables and no names stay; a value is not looked at again.
    EXPECT_EQ(Get(run, "BRACE"), "{unset} {1x} {bill");
    EXPECT_EQ(Get(run, "AGAIN"), "{unset} {1x} {bill");
    EXPECT_EQ(Get(run, "SAME"), "<unset>") << "the IF held and jumped";
    EXPECT_EQ(Get(run, "MADE"), "<unset>") << "the command word is never replaced";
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
    for (const char* name : {"my", "file", "old.txt", "my file, old.txt", "it's here"})
        home.Write(name, "x");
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
    EXPECT_EQ(Get(run, "LOG"), "start step");
    EXPECT_EQ(Get(run, "X"), "");
    EXPECT_EQ(Get(run, "CLICKED"), "yes");
    EXPECT_EQ(Get(run, "KEPT"), "outer") << "LOCAL gives it back however the sub ends";
    EXPECT_NE(run.trace.find("CALC x, 1 / 0 -- X = \"\" -- message box: CALC cannot work it out\n"),
              std::string::npos)
        << run.trace;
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
    const std::map<std::string, std::string> expected = {
        {"PADDED", "005"},   {"SEEN2", "{arg2}"}, {"N", "5"},          {"FRESH", "<unset>"},
        {"GOT", "x/y, z"},   {"BACK1", "5"},      {"AFTER1", "outer"}, {"AFTER2", "{arg2}"},
        {"E1", "yes"},       {"E2", "<unset>"},   {"TRAIL", "321"},    {"ARG1", "outer"},
        {"ARG2", "<unset>"}, {"NEXT", "0"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(Get(run, name), value) << name;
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
    EXPECT_EQ(Get(run, "D"), "16");
    EXPECT_EQ(Get(run, "AFTER"), "<unset>");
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
        const long start = std::stol(Get(run, "START"));
        const long later = std::stol(Get(run, "LATER"));
        EXPECT_GE(start, c.start);
        EXPECT_LT(start, c.start + 5);
        EXPECT_GE(later, c.later);
        EXPECT_LT(later, c.later + 15);
        EXPECT_EQ(Get(run, "TICKS"), "<unset>");
    }
}

// Switched off, every new word is unknown and {name} and %ticks% stay.
TEST(Apps, SwitchedOffTheNewWordsDoNothing) {
    TempHome home;
    const AppRun run = RunApp(home,
                              "sub script_load\n" + kWindow +
                                  "CALL other\n"
                                  "LOCAL x\n"
                                  "RETURN\n"
                                  "GUI.SETCONTROL 1, LABEL, {x} %ticks%, 5, 5, 150, 20\n"
                                  "end sub\n"
                                  "sub other\n"
                                  "GUI.SETCONTROL 2, LABEL, called, 5, 30, 150, 20\n"
                                  "end sub\n",
                              "key Enter\n", "off");
    EXPECT_NE(run.dump.find("\"text\": \"{x} %ticks%\""), std::string::npos) << run.dump;
    EXPECT_EQ(run.dump.find("\"text\": \"called\""), std::string::npos);
    EXPECT_NE(run.dump.find("\"variables\": {}"), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
