// The script checker: one mistake a script, found on its line; legal oddities
// and the demo scripts left alone; the program's output and exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "checker/Check.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings)
        text += std::to_string(f.line) +
                (f.severity == Severity::Error ? ": error: " : ": warning: ") + f.text + "\n";
    return text;
}

class CheckerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        home->Write("scripts/other.zsf", "sub script_load\nend sub\n");
        // A 2x1 block image: header, then width, height and four plane rows.
        home->Write("icons/good.icn", std::string("\xFD\0\0\0\0\x08\0\x02\0\x01\0\0\0\0\0", 15));
        home->Write("icons/text.icn", "not an icon");
    }
    std::vector<Finding> Check(const std::string& text) { return CheckScript(Lines(text)); }
    // The script's one finding is on LINE, of SEVERITY, and says TEXT.
    void ExpectOneFinding(const std::string& script, int line, Severity severity,
                          const std::string& text) {
        SCOPED_TRACE(script);
        const std::vector<Finding> findings = Check(script);
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].line, line);
        EXPECT_EQ(findings[0].severity, severity);
        EXPECT_NE(findings[0].text.find(text), std::string::npos) << findings[0].text;
    }
};

// Each body goes into a script_load sub at line 2, so that only its own
// mistake is found.
TEST_F(CheckerTest, EachStatementMistakeIsFoundOnItsLine) {
    const struct {
        const char* body;
        Severity severity;
        const char* text;
    } cases[] = {
        {"GUI.SETWNDOW Hi, 1, 2, 3, 4", Severity::Error, "did you mean GUI.SETWINDOW?"},
        {"gui.drawwindw", Severity::Error, "did you mean GUI.DRAWWINDOW?"},
        {"GUI.SETCONTROL 1, BUTTON, OK, 1, 2, 3", Severity::Error, "needs 7 arguments"},
        {"GUI.DRAWWINDOW now", Severity::Error, "takes no arguments"},
        {"GUI.ERASECONTROL 1, 2", Severity::Error, "takes 1 (control number)"},
        {"GOTO", Severity::Error, "GOTO needs 1 argument"},
        {"GUI.SETCONTROL 1, BUTON, OK, 1, 2, 3, 4", Severity::Error, "did you mean BUTTON?"},
        {"GUI.SETCONTROL 1,  LABEL, x, 1, 2, 3, 4", Severity::Error, "blank in front"},
        {"GUI.SETCONTROL 16, BUTTON, OK, 1, 2, 3, 4", Severity::Error, "'16' is outside 1 to 15"},
        {"GUI.DRAWCONTROL 0.5", Severity::Error, "outside 1 to 15"},
        {"GUI.ERASECONTROL first", Severity::Error, "outside 1 to 15"},
        {"GUI.SETWINDOW \"Title, 10, 10, 200, 100", Severity::Error, "unclosed quote"},
        {"GUI.SETCONTROL 1, LABEL, Hello, world, 10, 10, 100, 20", Severity::Error,
         "argument 4 (left) is 'world', not a number"},
        {"GOTO nowhere", Severity::Error, "no $LabelSet NOWHERE"},
        {"LOAD missing.zsf", Severity::Error, "no such script"},
        {"GUI.SETCONTROL 1, ICON, icons\\none.icn, 1, 1", Severity::Error, "does not exist"},
        {"GUI.SETCONTROL 1, ICON, icons\\text.icn, 1, 1", Severity::Error, "is not an icon"},
        {"GUI.SETWINDOW Title, ten, 10, 200, 100", Severity::Warning,
         "argument 2 (left) 'ten' is not a number: it reads as 0"},
        {"GUI.SETCONTROL 1, LABEL, \"Caf\xC3\xA9\", 1, 1, 50, 16", Severity::Warning,
         "looks like UTF-8"},
        {"GUI.SETWINDOW A title longer than twenty-five, 1, 1, 99, 99", Severity::Warning,
         "shows as 'A title longer than twent'"},
        {"SLEEP 600", Severity::Warning, "does not wait"},
        {"SLEEP 0", Severity::Warning, "does not wait"},
        {"SLEEP 0.4", Severity::Warning, "does not wait"},
        {"SLEEP soon", Severity::Warning, "does not wait"},
        {"SLEEP 300", Severity::Warning, "waits only 182 ticks"},
        {"GUI.SETMODAL yes", Severity::Warning, "changes nothing"},
        {"GUI.UNLOAD  ME", Severity::Warning, "is not ME"},
    };
    for (const auto& c : cases)
        ExpectOneFinding(std::string("sub script_load\n") + c.body + "\nend sub\n", 2, c.severity,
                         c.text);
}

TEST_F(CheckerTest, EachStructureMistakeIsFoundOnItsLine) {
    const struct {
        const char* script;
        int line;
        const char* text;
    } cases[] = {
        {"sub script_load\nGUI.DRAWWINDOW\nsub window_click\nend sub\n", 1,
         "no 'end sub' before the sub at line 3"},
        {"sub script_load\n\tsub control1_click\nGUI.DRAWWINDOW\nend sub\n", 2,
         "sub header has a tab"},
        {"sub script_load\nGUI.DRAWWINDOW\n\tend sub\n", 3, "end line has a tab"},
        {"sub script_load\nend sub\nsub contrl1_click\nend sub\n", 3,
         "no event runs a sub named contrl1_click; did you mean control1_click?"},
        {"sub script_load\nend sub\nsub control16_click\nend sub\n", 3, "numbered 1 to 15"},
        {"sub script_load\nGUI.SETCONTROL 2, TEXTBOX, , 1, 1, 9, 9\nend sub\n"
         "sub control2_click\nend sub\n",
         4, "never of a kind whose event is control2_click: it runs control2_edit"},
        {"sub script_load\nend sub\nsub control3_click\nend sub\n", 3,
         "never sets control 3, so control3_click never runs"},
        {"sub script_load\nend sub\nsub control1_click()\nend sub\n", 3, "no event runs"},
        {"sub script_load\nend sub\nsub  control1_click\nend sub\n", 3, "two blanks after 'sub'"},
        {"sub script_load\nend sub\nsub Script_Load\nend sub\n", 3,
         "only the first one, at line 1, ever runs"},
        {"sub script_load\nGUI.UNLOAD ME\nGUI.DRAWWINDOW\nend sub\n", 3,
         "acts on the window that became active"},
        {"sub script_load\nend sub\nsub script_unload\n$LabelSet done\nGOTO done\nend sub\n", 5,
         "GOTO in script_unload: at shutdown the label is looked up in the script of the window "
         "that is active"},
        {"sub window_click\nend sub\n", 1, "no sub script_load"},
        {"My first script\nsub script_load\nend sub\n", 1, "never runs"},
        {"sub script_load\nend sub\n$LABELSET\nend sub\n", 3, "label line without a name"},
    };
    for (const auto& c : cases) ExpectOneFinding(c.script, c.line, Severity::Warning, c.text);
}

// A word far longer than any known one is like none of them: it gets no
// suggestion, and measuring it against each would cost time and memory in
// proportion to its length.
TEST_F(CheckerTest, FarLongerWordsGetNoSuggestion) {
    const std::string longWord(200, 'Q');
    const struct {
        std::string script;
        const char* text;
    } cases[] = {
        {"sub script_load\n" + longWord + "\nend sub\n", "unknown statement 'QQQ"},
        {"sub script_load\nGUI.SETCONTROL 1, " + longWord + ", x, 1, 2, 3, 4\nend sub\n",
         "unknown control kind 'QQQ"},
        {"sub script_load\nend sub\nsub " + longWord + "\nend sub\n", "sub named qqq"},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> findings = Check(c.script);
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_NE(findings[0].text.find(c.text), std::string::npos) << findings[0].text;
        EXPECT_EQ(findings[0].text.find("did you mean"), std::string::npos) << findings[0].text;
    }
    // Twice the longest statement word is still measured.
    const std::string twice = "GUI.CENTERWINDOWGUI.CENTERWINDOW";
    EXPECT_NE(Describe(Check("sub script_load\n" + twice + "\nend sub\n"))
                  .find("did you mean GUI.CENTERWINDOW?"),
              std::string::npos);
}

TEST_F(CheckerTest, LegalOdditiesAreNotFlagged) {
    const std::string script =
        "' a comment, then a blank line\n"
        "\n"
        "SUB Script_Load\n"
        "gui.setwindow \"Hello, world\", &H10, 1.5E1, 200, 1.2e2\n"
        "\tGUI.SETCONTROL 1, label, \"He said, ''hi''\", 10, 10, 100, 20\n"
        "GUI.SETCONTROL 2,\tICON, icons\\good.icn, 10, 40\n"
        "GUI.SETCONTROL 3, CHECKBOX, , 10, 80, 0, 0\n"
        "GUI.SETCONTROL 4, Button, %guiver% at %time% on %date%, -5, +7, 60, 28\n"
        "GUI.SETCONTROL 5, TEXTBOX, a'b, 1 2, 3, 4, 5\n"
        "GUI.SETCONTROL 6, LABEL, \"Caf\x82 \xC9\xCD\xCD\xBB\", 1, 1, 50, 16\n"
        "GUI.SETCONTROL 2.5, FRAME, , 0, 0, 0, 0\n"
        "GUI.SETMODAL  true\n"
        "GUI.CENTERWINDOW   \n"
        "   \n"
        "LOAD   OTHER.ZSF  \n"
        "SLEEP 18\n"
        "SLEEP 1 8\n"
        "GUI.RELOAD FALSE\n"
        "GUI.UNLOAD\n"
        "End Sub\n"
        "sub control4_click\n"
        "GOTO again\n"
        "end sub\n"
        "\n"
        "$LabelSet Again\n"
        "GUI.DRAWCONTROL 1\n"
        "$labelset   again2\n"
        "goto AGAIN\n"
        "end sub\n"
        "sub control3_check\n"
        "GUI.UNLOAD ME\n"
        "end sub\n"
        "sub control5_edit\n"
        "end sub\n"
        "sub window_click\n"
        "end sub\n";
    EXPECT_EQ(Describe(Check(script)), "");
}

struct Output {
    int status;
    std::string text;
};

Output RunChecker(const std::string& directory, const std::string& arguments) {
    const std::string command =
        "cd '" + directory + "' && '" ZRN_BIN_DIR "/zrncheck' " + arguments + " 2>&1";
    Output output{-1, ""};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.text.append(buffer, n);
    const int raw = pclose(pipe);
    output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST(CheckerProgram, TheDemoScriptsAreClean) {
    const Output output = RunChecker(ZRN_SOURCE_DIR "/demo", "");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.text, "");
}

TEST(CheckerProgram, FindingsNameTheFileAsGivenAndSetTheStatus) {
    TempHome home;
    home.Write("scripts/good.zsf", WithCrLf("sub script_load\nGUI.DRAWWINDOW\nend sub\n"));
    home.Write("scripts/warn.zsf", "sub script_load\rSLEEP 0\rend sub\r");
    home.Write("scripts/sub/bad.zsf", "sub script_load\nGUI.DRAWWINDOW 1\nend sub\n");
    Output output = RunChecker(home.path(), "scripts/good.zsf scripts/warn.zsf");
    EXPECT_EQ(output.status, 0) << "warnings alone";
    EXPECT_EQ(output.text,
              "scripts/warn.zsf:2: warning: SLEEP 0 does not wait: the count must be 1 or more\n");

    output = RunChecker(home.path(), "");
    EXPECT_EQ(output.status, 1) << "every script under scripts/, its subdirectories too";
    EXPECT_NE(output.text.find("scripts/sub/bad.zsf:2: error: GUI.DRAWWINDOW takes no arguments"),
              std::string::npos)
        << output.text;
    EXPECT_NE(output.text.find("scripts/warn.zsf:2: warning:"), std::string::npos) << output.text;

    output = RunChecker(home.path(), "no-such.zsf");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.text, "no-such.zsf: error: cannot read the file\n");
}

// Links back up the tree, or a second link to a directory, would check the
// same scripts again (41 times for `a -> .`; with two such links for ever,
// so one is enough to show it).
TEST(CheckerProgram, EachDirectoryIsCheckedOnceHoweverItIsLinked) {
    TempHome home;
    home.Write("scripts/sub/bad.zsf", "sub script_load\nGUI.DRAWWINDOW 1\nend sub\n");
    for (const auto& [link, target] : {std::pair{"a", "."}, {"twin", "sub"}})
        ASSERT_EQ(symlink(target, (home.path() + "/scripts/" + link).c_str()), 0);
    const Output output = RunChecker(home.path(), "");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.text,
              "scripts/sub/bad.zsf:2: error: GUI.DRAWWINDOW takes no arguments, this line gives "
              "1\n");
}

// A code 0 in a finding would cut the printed line; other control codes
// would move the terminal's cursor or split the line.
TEST(CheckerProgram, ControlCodesInAFindingAreShownVisibly) {
    TempHome home;
    home.Write("scripts/codes.zsf",
               std::string("sub script_load\nGUI.SET\0\x01\x1b[2JX 1\nend sub\n", 41));
    const Output output = RunChecker(home.path(), "scripts/codes.zsf");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.text.find("scripts/codes.zsf:2: error: unknown statement "
                               "'GUI.SET\\x00\\x01\\x1B[2JX'; did you mean "),
              0u)
        << output.text;
    EXPECT_EQ(output.text.find('\0'), std::string::npos);
}

TEST(CheckerProgram, HelpAndUnusableCommandLines) {
    TempHome home;
    Output output = RunChecker(home.path(), "--help");
    EXPECT_EQ(output.status, 0);
    EXPECT_NE(output.text.find("usage: zrncheck [FILE...]"), std::string::npos);
    EXPECT_EQ(RunChecker(home.path(), "--strict").status, 2);
    EXPECT_EQ(RunChecker(home.path(), "").status, 2) << "no FILE and no scripts/";
}

}  // namespace
}  // namespace zrn::test
