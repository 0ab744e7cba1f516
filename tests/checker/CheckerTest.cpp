// SPDX-License-Identifier: MIT
// The script checker: one mistake a script, found on its line; legal oddities
// and the demo scripts left alone; the program's output and exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/Check.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// Splits at each line feed, which is itself left out. A blank line inside the text stays as an
// empty string, so element i is script line i + 1 and the line numbers the tests expect hold. A
// carriage return is not treated as an end of line here. "a\n\nb" gives "a", "" and "b"; an empty
// text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The variable end gets its value in the condition, before the body or the step reads it. The
    // step then moves start just past the line feed found.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // A text that ends in a line feed leaves start equal to the size, so no empty line is added
    // after it. Without this test "end sub\n" would count as two lines. A last line without a line
    // feed is still kept.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Gives "LINE: severity: text" for each finding, in the checker's order. No findings give "", so
// comparing the result with "" proves a script clean and, when that fails, prints what was found.
// The finding's name is not included; tests that need it read it from the finding or use Named.
std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings)
        text += std::to_string(f.line) +
                (f.severity == Severity::Error ? ": error: " : ": warning: ") + f.text + "\n";
    return text;
}

// Puts a few files in the home that the scripts under test refer to, so that a LOAD or an icon can
// be right, missing or of the wrong content. The tests then check scripts held in memory through
// Check, or through CheckScript when they need a context.
class CheckerTest : public HeadlessTest {
protected:
    // The base part runs first because the writes go through its home. The icon's bytes are passed
    // with their length, 15: a string made from the literal alone would end at the first zero
    // byte, right after the first character.
    void SetUp() override {
        HeadlessTest::SetUp();
        // The target of the LOAD in the legal oddities, which names it in capitals with blanks
        // around it. The load-target case uses missing.zsf, which must therefore not be written
        // here.
        home->Write("scripts/other.zsf", "sub script_load\nend sub\n");
        // A 2x1 block image: header, then width, height and four plane rows.
        home->Write("icons/good.icn", std::string("\xFD\0\0\0\0\x08\0\x02\0\x01\0\0\0\0\0", 15));
        // A file that exists but does not hold an icon, so that the icon-file cases can tell "is
        // not an icon" from "does not exist". Both messages come under the same finding name.
        home->Write("icons/text.icn", "not an icon");
    }
    // Checks without a context. Variables that nothing sets are then not reported: one right form
    // in the layout test shows %x% and must stay clean. Tests about unset variables or strict
    // checking call CheckScript with a context themselves.
    std::vector<Finding> Check(const std::string& text) { return CheckScript(Lines(text)); }
    // The script's one finding is on LINE, of SEVERITY, and says TEXT.
    void ExpectOneFinding(const std::string& script, int line, Severity severity,
                          const std::string& text, std::string_view name) {
        // Many cases share the lines below, so the script is attached to each failure message to
        // show which case failed.
        SCOPED_TRACE(script);
        const std::vector<Finding> findings = Check(script);
        // Guards the reads of findings[0]. A failed ASSERT leaves just this helper, so the loop
        // that called it goes on with its next case. Two findings fail as well as none: a case
        // must bring its own mistake and no side effects.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].line, line);
        EXPECT_EQ(findings[0].severity, severity);
        // The expected text needs to be just a part of the message, so a case can pin the telling
        // words and leave the rest of the wording free.
        EXPECT_NE(findings[0].text.find(text), std::string::npos) << findings[0].text;
        EXPECT_EQ(FindingWord(findings[0].name), name);
    }
};

// Each body goes into a script_load sub at line 2, so that only its own
// mistake is found.
TEST_F(CheckerTest, EachStatementMistakeIsFoundOnItsLine) {
    // Near misses show where each limit lies. SLEEP 300 waits 182 ticks while SLEEP 600 does not
    // wait, and both are sleep-count. In "1, LABEL, Hello, world, 10" the comma inside the text
    // makes 'world' the fourth argument, where the left edge belongs, and the line is reported
    // once, as split-text. The long title is cut after 25 characters: "A title longer than twent".
    const struct {
        // One statement without its line end; the loop wraps it in a sub. It must hold a single
        // mistake, since a second finding fails the case.
        const char* body;
        Severity severity;
        const char* text;
        const char* name;
    } cases[] = {
        {"GUI.SETWNDOW Hi, 1, 2, 3, 4", Severity::Error, "did you mean GUI.SETWINDOW?",
         "unknown-statement"},
        {"gui.drawwindw", Severity::Error, "did you mean GUI.DRAWWINDOW?", "unknown-statement"},
        {"GUI.SETCONTROL 1, BUTTON, OK, 1, 2, 3", Severity::Error, "needs 7 arguments",
         "argument-count"},
        {"GUI.DRAWWINDOW now", Severity::Error, "takes no arguments", "argument-count"},
        {"GUI.ERASECONTROL 1, 2", Severity::Error, "takes 1 (control number)", "argument-count"},
        {"GOTO", Severity::Error, "GOTO needs 1 argument", "argument-count"},
        {"GUI.SETCONTROL 1, BUTON, OK, 1, 2, 3, 4", Severity::Error, "did you mean BUTTON?",
         "unknown-kind"},
        {"GUI.SETCONTROL 1,  LABEL, x, 1, 2, 3, 4", Severity::Error, "blank in front",
         "unknown-kind"},
        {"GUI.SETCONTROL 16, BUTTON, OK, 1, 2, 3, 4", Severity::Error, "'16' is outside 1 to 15",
         "control-number"},
        {"GUI.DRAWCONTROL 0.5", Severity::Error, "outside 1 to 15", "control-number"},
        {"GUI.ERASECONTROL first", Severity::Error, "outside 1 to 15", "control-number"},
        {"GUI.SETWINDOW \"Title, 10, 10, 200, 100", Severity::Error, "unclosed quote",
         "unclosed-quote"},
        {"GUI.SETCONTROL 1, LABEL, Hello, world, 10, 10, 100, 20", Severity::Error,
         "argument 4 (left) is 'world', not a number", "split-text"},
        {"GOTO nowhere", Severity::Error, "no $LabelSet NOWHERE", "goto-label"},
        {"LOAD missing.zsf", Severity::Error, "no such script", "load-target"},
        {"GUI.SETCONTROL 1, ICON, icons\\none.icn, 1, 1", Severity::Error, "does not exist",
         "icon-file"},
        {"GUI.SETCONTROL 1, ICON, icons\\text.icn, 1, 1", Severity::Error, "is not an icon",
         "icon-file"},
        {"GUI.SETWINDOW Title, ten, 10, 200, 100", Severity::Warning,
         "argument 2 (left) 'ten' is not a number: it reads as 0", "not-a-number"},
        {"GUI.SETCONTROL 1, LABEL, \"Caf\xC3\xA9\", 1, 1, 50, 16", Severity::Warning,
         "looks like UTF-8", "utf-8"},
        {"GUI.SETWINDOW A title longer than twenty-five, 1, 1, 99, 99", Severity::Warning,
         "shows as 'A title longer than twent'", "long-title"},
        {"SLEEP 600", Severity::Warning, "does not wait", "sleep-count"},
        {"SLEEP 0", Severity::Warning, "does not wait", "sleep-count"},
        {"SLEEP 0.4", Severity::Warning, "does not wait", "sleep-count"},
        {"SLEEP soon", Severity::Warning, "does not wait", "sleep-count"},
        {"SLEEP 300", Severity::Warning, "waits only 182 ticks", "sleep-count"},
        {"GUI.SETMODAL yes", Severity::Warning, "changes nothing", "modal-word"},
        {"GUI.UNLOAD  ME", Severity::Warning, "is not ME", "unload-word"},
    };
    for (const auto& c : cases)
        ExpectOneFinding(
            std::string("sub script_load\n") + c.body + "\nend sub\nsub window_click\nend sub\n", 2,
            c.severity, c.text, c.name);
}

TEST_F(CheckerTest, EachStructureMistakeIsFoundOnItsLine) {
    // These are whole scripts, because the mistake lies in how the subs are built or named. No
    // severity is given: the loop expects a warning for each of them.
    const struct {
        const char* script;
        int line;
        const char* text;
        const char* name;
    } cases[] = {
        {"sub script_load\nGUI.DRAWWINDOW\nsub window_click\nend sub\n", 1,
         "no 'end sub' before the sub at line 3", "missing-end-sub"},
        {"sub script_load\n\tsub control1_click\nGUI.DRAWWINDOW\nend sub\n", 2,
         "sub header has a tab", "structure-tab"},
        {"sub script_load\nGUI.DRAWWINDOW\n\tend sub\n", 3, "end line has a tab", "structure-tab"},
        {"sub script_load\nend sub\nsub contrl1_click\nend sub\n", 3,
         "no event runs a sub named contrl1_click; did you mean control1_click?", "unknown-event"},
        {"sub script_load\nend sub\nsub control16_click\nend sub\n", 3, "numbered 1 to 15",
         "unknown-event"},
        {"sub script_load\nGUI.SETCONTROL 2, TEXTBOX, , 1, 1, 90, 20\nend sub\n"
         "sub control2_click\nend sub\n",
         4, "never of a kind whose event is control2_click: it runs control2_edit",
         "event-never-runs"},
        {"sub script_load\nend sub\nsub control3_click\nend sub\n", 3,
         "never sets control 3, so control3_click never runs", "event-never-runs"},
        {"sub script_load\nend sub\nsub control1_click()\nend sub\n", 3, "no event runs",
         "unknown-event"},
        {"sub script_load\nend sub\nsub  control1_click\nend sub\n", 3, "two blanks after 'sub'",
         "header-blanks"},
        {"sub script_load\nend sub\nsub Script_Load\nend sub\n", 3,
         "only the first one, at line 1, ever runs", "duplicate-sub"},
        {"sub script_load\nGUI.UNLOAD ME\nGUI.DRAWWINDOW\nend sub\n", 3,
         "acts on the window that became active", "after-unload-me"},
        {"sub script_load\nend sub\nsub script_unload\n$LabelSet done\nGOTO done\nend sub\n", 5,
         "GOTO in script_unload: at shutdown the label is looked up in the script of the window "
         "that is active",
         "goto-in-unload"},
        {"sub window_click\nend sub\n", 1, "no sub script_load", "no-script-load"},
        {"My first script\nsub script_load\nend sub\n", 1, "never runs", "never-runs"},
        {"sub script_load\nend sub\n$LABELSET\nend sub\n", 3, "label line without a name",
         "empty-label"},
    };
    for (const auto& c : cases)
        ExpectOneFinding(c.script, c.line, Severity::Warning, c.text, c.name);
}

// A word far longer than any known one is like none of them: it gets no
// suggestion, and measuring it against each would cost time and memory in
// proportion to its length.
TEST_F(CheckerTest, FarLongerWordsGetNoSuggestion) {
    // 200 characters, far past twice the longest statement word, so a checker that compared it
    // with the known words all the same would be caught by the missing-suggestion test below.
    const std::string longWord(200, 'Q');
    // One case for each place that can offer a suggestion: statement words, control kinds and
    // event sub names. The messages give the sub's name in lower case, so the third case looks for
    // qqq although the script has capitals.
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
        // This ASSERT stands in the test itself, so its failure ends the whole test, unlike the
        // one in ExpectOneFinding.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_NE(findings[0].text.find(c.text), std::string::npos) << findings[0].text;
        EXPECT_EQ(findings[0].text.find("did you mean"), std::string::npos) << findings[0].text;
    }
    // Twice the longest statement word is still measured.
    const std::string twice = "GUI.CENTERWINDOWGUI.CENTERWINDOW";
    // The word has 32 characters against the 16 of GUI.CENTERWINDOW, which puts it exactly on the
    // limit, and the limit counts as inside. If a longer statement word joins the language this
    // case no longer sits on the edge.
    EXPECT_NE(Describe(Check("sub script_load\n" + twice + "\nend sub\n"))
                  .find("did you mean GUI.CENTERWINDOW?"),
              std::string::npos);
}

TEST_F(CheckerTest, LegalOdditiesAreNotFlagged) {
    // One script holds all the oddities, so they must also get on with each other: the controls
    // have to fit the window, 16, 15, 200, 150 once &H10, 1.5E1 and 1.5e2 are read, and each event
    // sub needs its control. The label with \x82 is not valid UTF-8 as a whole, though its last
    // two high bytes would be a valid pair alone; it must not be taken for UTF-8.
    const std::string script =
        "' a comment, then a blank line\n"
        "\n"
        "SUB Script_Load\n"
        "gui.setwindow \"Hello, world\", &H10, 1.5E1, 200, 1.5e2\n"
        "\tGUI.SETCONTROL 1, label, \"He said, ''hi''\", 10, 10, 100, 20\n"
        "GUI.SETCONTROL 2,\tICON, icons\\good.icn, 10, 40\n"
        "GUI.SETCONTROL 3, CHECKBOX, , 10, 80, 0, 0\n"
        "' zrncheck: allow outside-client, not-a-number -- a place of -5 on purpose\n"
        "GUI.SETCONTROL 4, Button, %guiver% at %time% on %date%, -5, +7, 60, 28\n"
        "GUI.SETCONTROL 5, TEXTBOX, a'b, 1 2 0, 50, 40, 5\n"
        "GUI.SETCONTROL 6, LABEL, \"Caf\x82 \xC9\xCD\xCD\xBB\", 1, 1, 50, 16\n"
        "GUI.SETCONTROL 7.5, FRAME, , 0, 0, 0, 0\n"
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
    // A failure prints the finding with its line number, which is enough to find the oddity that
    // was flagged.
    EXPECT_EQ(Describe(Check(script)), "");
}

// Each layout mistake beside the nearest script that is right, which must
// stay clean. The window is 300 x 200 at 100, 100 unless a case moves it:
// its client area's last column is 286 and its last row 168.
TEST_F(CheckerTest, LayoutMistakesAreFoundAndTheirRightFormsAreNot) {
    // Ends are counted as place plus size, and the last column or row is still inside. A window
    // 300 wide fits at 339, since 339 + 300 = 639. A text box at 200 may be 86 wide, ending at
    // 286, but not 87. An icon fits at 256, 138 and not at 257, so it is taken to reach 30 past
    // its place. A check box at 90, 40 overlaps a button that ends there; at 91, 41 it does not.
    const struct {
        // Body lines with one mistake. Texts are measured at 8 pixels a character: "Restart now"
        // has 11 and needs 88. "Your name please:" has 17, so it is 136 wide and from 10 reaches
        // 146, over a text box at 80 but short of one at 150. A text box shows one character less
        // for each 8 pixels it loses: 98 wide shows 11, 90 shows 10, 18 shows one and 17 none.
        const char* bad;
        // The mistake put right by as little as possible, often by one pixel, so that a limit
        // moved either way fails one of the two. Some hold extra controls that must not be flagged
        // either, such as a label laid over a button or a button narrower than its %x% text, whose
        // length is not known.
        const char* good;
        int line;  // of the finding in `bad`, counted from the first body line
        const char* name;
        const char* text;
    } cases[] = {
        {"GUI.SETWINDOW W, 700, 100, 300, 200", "GUI.SETWINDOW W, 339, 100, 300, 200", 1,
         "off-screen", "lies wholly off"},
        {"GUI.SETWINDOW W, 400, 300, 300, 200", "GUI.SETWINDOW W, 339, 279, 300, 200", 1,
         "off-screen", "lies partly off"},
        {"GUI.SETWINDOW W, -1, 0, 300, 200", "GUI.SETWINDOW W, 0, 0, 300, 200", 1, "off-screen",
         "partly off"},
        {"GUI.SETWINDOW W, 0, 0, 640, 200", "GUI.SETWINDOW W, 0, 0, 639, 479", 1, "window-size",
         "larger than the 640 x 480 screen"},
        {"GUI.SETWINDOW W, 10, 10, 300, -20", "GUI.SETWINDOW W, 10, 10, 300, 20", 1, "window-size",
         "is negative"},
        {"GUI.SETWINDOW W, 900, 900, 300, 200\nGUI.CENTERWINDOW\nGUI.SETWINDOW W, 0, 0, 700, 9",
         "GUI.SETWINDOW W, 900, 900, 300, 200\nGUI.CENTERWINDOW", 3, "window-size", "larger"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, x, 287, 0, 10, 10",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, x, 276, 158, 10, 10", 2,
         "outside-client", "wholly outside"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, TEXTBOX, , 200, 10, 87, 20",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, TEXTBOX, , 200, 10, 86, 20", 2,
         "outside-client", "partly outside"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, ICON, icons\\good.icn, 257, 138",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, ICON, icons\\good.icn, 256, 138",
         2, "outside-client", "icon 1 lies partly outside"},
        {"GUI.SETCONTROL 1, LABEL, x, 10, 10, 50, 20\nGUI.SETWINDOW W, 100, 100, 50, 200",
         "GUI.SETCONTROL 1, LABEL, x, 10, 10, 50, 20\nGUI.SETWINDOW W, 100, 100, 80, 200", 1,
         "outside-client", "label 1 lies partly outside"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, x, -1, 0, 10, 10",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, x, 0, 0, 10, 10", 2,
         "outside-client", "negative place (-1, 0)"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, BUTTON, A, 10, 10, 80, 30\n"
         "GUI.SETCONTROL 2, CHECKBOX, , 90, 40, 0, 0",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, BUTTON, A, 10, 10, 80, 30\n"
         "GUI.SETCONTROL 2, CHECKBOX, , 91, 41, 0, 0\nGUI.SETCONTROL 3, LABEL, x, 0, 0, 99, 99",
         3, "overlap", "checkbox 2 overlaps button 1"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, BUTTON, A, 10, 10, 80, 30\n"
         "GUI.SETCONTROL 1, BUTTON, B, 10, 50, 80, 30",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, BUTTON, A, 10, 10, 80, 30\n"
         "GUI.DRAWCONTROL 1\nGUI.SETCONTROL 1, BUTTON, B, 10, 50, 80, 30",
         3, "set-twice", "what line 3 set is lost"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, A, 10, 10, 80, 30\n"
         "GUI.SETCONTROL 1, LABEL, B, 10, 50, 80, 30",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, A, 10, 10, 80, 30\n"
         "GOTO other\n$LabelSet other\nGUI.SETCONTROL 1, LABEL, B, 10, 50, 80, 30",
         3, "set-twice", "what line 3 set is lost"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, TEXTBOX, , 10, 10, 17, 20",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, TEXTBOX, , 10, 10, 18, 20", 2,
         "narrow-text-box", "17 wide takes no character"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, BUTTON, Restart now, 10, 10, 80, "
         "30",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, BUTTON, Restart now, 10, 10, 88, "
         "30",
         2, "long-text", "'Restart now' is 88 pixels wide, wider than the button (80)"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, TEXTBOX, Hello world, 10, 10, 90, "
         "20",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, TEXTBOX, Hello world, 10, 10, 98, "
         "20",
         2, "long-text", "11 characters, more than the 10 a text box 90 wide shows"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, Your name please:, 10, 10, "
         "60, 16\n"
         "GUI.SETCONTROL 2, TEXTBOX, , 80, 10, 100, 20",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 1, LABEL, Your name please:, 10, 10, "
         "60, 16\n"
         "GUI.SETCONTROL 2, TEXTBOX, , 150, 10, 100, 20\nGUI.SETCONTROL 3, BUTTON, %x%, 10, 40, 8, "
         "20\n"
         "GUI.SETCONTROL 4, LABEL, \"a||b||c\", 10, 60, 60, 16\nGUI.SETCONTROL 5, BUTTON, OK, 10, "
         "110, 16, 20",
         2, "long-text",
         "the text of label 1 is 136 x 16 pixels, larger than its 60 x 16 box, and runs over "
         "textbox 2"},
        {"GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 3, ICON, icons\\good.icn, 10, 10\n"
         "",
         "GUI.SETWINDOW W, 100, 100, 300, 200\nGUI.SETCONTROL 3, ICON, icons\\good.icn, 10, 10\n"
         "end sub\nsub control3_click",
         2, "no-click-sub", "icon 3 has no sub control3_click"},
    };
    // Each case is run twice, first the bad form for its one finding and then the right form for
    // none.
    for (const auto& c : cases) {
        const std::string head = "sub script_load\n", tail = "\nend sub\n";
        const std::string bad = head + c.bad + tail;
        // The button case needs the click subs its right form has.
        const std::string clicks =
            std::string(c.name) == "no-click-sub" ? "" : "sub window_click\nend sub\n";
        ExpectOneFinding(bad + clicks, c.line + 1, Severity::Warning, c.text, c.name);
        // ExpectOneFinding traces just the bad script, and that trace is gone once it returns; the
        // right form needs its own.
        SCOPED_TRACE(c.good);
        EXPECT_EQ(Describe(Check(head + c.good + tail + clicks)), "");
    }
}

TEST_F(CheckerTest, AShorterLabelDrawnOverALongerOneIsFoundAcrossSubs) {
    const std::string start =
        "sub script_load\nGUI.SETWINDOW W, 100, 100, 300, 200\n"
        "GUI.SETCONTROL 1, LABEL, \"Ready.||Press Start\", 10, 10, 200, 40\n"
        "GUI.SETCONTROL 2, BUTTON, Start, 10, 100, 80, 30\nend sub\nsub control2_click\n";
    ExpectOneFinding(start +
                         "GUI.SETCONTROL 1, LABEL, Going, 10, 10, 200, 40\n"
                         "GUI.DRAWCONTROL 1\nend sub\n",
                     8, Severity::Warning, "over 'Ready.||Press Start'", "shorter-label");
    // Four ways that leave no old text to report: the whole window is redrawn; the new text is as
    // long on both lines ("Ready!" 6 and "Press Stop." 11); the length of %time% is not known
    // beforehand; or the window is redrawn before the control is.
    const char* clean[] = {
        "GUI.SETCONTROL 1, LABEL, Going, 10, 10, 200, 40\nGUI.DRAWWINDOW\n",
        "GUI.SETCONTROL 1, LABEL, \"Ready!||Press Stop.\", 10, 10, 200, 40\nGUI.DRAWCONTROL 1\n",
        "GUI.SETCONTROL 1, LABEL, %time%, 10, 10, 200, 40\nGUI.DRAWCONTROL 1\n",
        "GUI.SETCONTROL 1, LABEL, Going, 10, 10, 200, 40\nGUI.DRAWWINDOW\nGUI.DRAWCONTROL 1\n",
    };
    for (const char* body : clean) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Describe(Check(start + body + "end sub\n")), "");
    }
}

TEST_F(CheckerTest, LayoutFromPlaceholdersOrAfterUnloadMeIsNotGuessed) {
    EXPECT_EQ(Describe(Check("sub script_load\n"
                             "GUI.SETWINDOW W, %guiver%, 100, 300, 200\n"
                             "GUI.SETCONTROL 1, LABEL, x, 500, 500, 10, 10\n"
                             "GUI.SETCONTROL 2, BUTTON, B, 10, %guiver%, 80, 30\n"
                             "GUI.SETCONTROL 3, BUTTON, C, 10, 10, 80, 30\n"
                             "end sub\n"
                             "sub control3_click\n"
                             "GUI.SETCONTROL 4, BUTTON, C, 10, 10, 80, 30\n"
                             "GUI.UNLOAD ME\n"
                             "' zrncheck: allow after-unload-me\n"
                             "GUI.SETCONTROL 5, LABEL, x, -9, 900, 10, 10\n"
                             "GUI.SETWINDOW W, 900, 100, 300, 200\n"
                             "end sub\n"
                             "sub control2_click\nend sub\nsub control4_click\nend sub\n")),
              "8: warning: button 4 overlaps button 3: a press on the overlap goes to both, and "
              "one hides the other\n")
        << "only what plain numbers give, and nothing after the window is gone";
}

TEST_F(CheckerTest, AllowCommentsSilenceTheNextLineOrBeforeAnySubTheFile) {
    // SLEEP 0 is a sleep-count warning wherever it stands.
    EXPECT_EQ(Describe(Check("sub script_load\n"
                             "' zrncheck: allow sleep-count\n"
                             "\n"
                             "REM the comment and the blank line above do not take the allow\n"
                             "SLEEP 0\n"
                             "SLEEP 0\n"
                             "end sub\n")),
              "6: warning: SLEEP 0 does not wait: the count must be 1 or more\n")
        << "only the next statement line";
    // Above the first sub the allow is never spent: it silences the SLEEP in both subs and the
    // draw after the unload. Names are parted by commas.
    EXPECT_EQ(Describe(Check("' zrncheck: allow sleep-count, after-unload-me\n"
                             "sub script_load\nSLEEP 0\nGUI.UNLOAD ME\nGUI.DRAWWINDOW\nend sub\n"
                             "sub window_click\nSLEEP 0\nend sub\n")),
              "")
        << "before the first sub: the whole file";
    EXPECT_EQ(Describe(Check("sub script_load\nend sub\n"
                             "' zrncheck: allow sleep-count\n"
                             "sub window_click\nSLEEP 0\nend sub\n")),
              "5: warning: SLEEP 0 does not wait: the count must be 1 or more\n")
        << "after a sub only the next line, here a header";
    EXPECT_EQ(Describe(Check("' ZRNCHECK: Allow Unknown-Event\nsub script_load\nend sub\n"
                             "sub control1_clik\nend sub\n")),
              "")
        << "letter case does not matter";
    const std::vector<Finding> findings =
        Check("' zrncheck: allow sleep-cout\nsub script_load\nSLEEP 0\nend sub\n");
    ASSERT_EQ(findings.size(), 2u) << Describe(findings);
    EXPECT_EQ(findings[0].line, 1);
    EXPECT_EQ(findings[0].name, FindingName::UnknownAllow);
    EXPECT_NE(findings[0].text.find("did you mean sleep-count?"), std::string::npos);
    EXPECT_EQ(findings[1].name, FindingName::SleepCount);
}

TEST_F(CheckerTest, CommentLinesAreNeverFindings) {
    EXPECT_EQ(Describe(Check("' GUI.SETWNDOW outside any sub\n"
                             "REM GUI.SETWNDOW outside any sub\n"
                             "sub script_load\n"
                             "  ' SLEEP 0 \xC3\xA9\n"
                             "\trem SLEEP 0\n"
                             "REM\n"
                             "end sub\n")),
              "");
    // REM must be a word of its own. If the checker took any line that begins with those letters
    // for a comment, this mistyped statement would go unnoticed.
    ExpectOneFinding("sub script_load\nREMARK here\nend sub\n", 2, Severity::Error,
                     "unknown statement 'REMARK'", "unknown-statement");
}

TEST(FindingNames, EachNameIsOneWordOnceInTheTable) {
    std::set<std::string_view> words;
    for (const FindingNameEntry& entry : FindingNameTable()) {
        // insert gives false in second when the word is already there, so a word used for two
        // names fails here.
        EXPECT_TRUE(words.insert(entry.word).second) << entry.word;
        // Looks the word up again and must come back to the same entry; a duplicate word or a gap
        // between table and lookup would break this.
        EXPECT_EQ(FindingNameOf(entry.word), entry.name);
        // A name is written in comma-separated allow lists, in comments and on the command line,
        // so a comma or a blank in it would split it in two.
        EXPECT_EQ(entry.word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
                  std::string_view::npos)
            << entry.word;
    }
    EXPECT_EQ(FindingNameOf("no-such-name"), std::nullopt);
}

// What one run of the program gave. The status is -1 when the program could not be started or did
// not end by itself, so it cannot be mixed up with an exit status. The text holds standard output
// and standard error together.
struct Output {
    int status;
    std::string text;
};

// Runs the built zrncheck through the shell from inside the given directory, which the program
// then takes as its home. The arguments go in unquoted, so the shell splits them and one string
// can hold several; the directory stands in single quotes and must not contain one.
Output RunChecker(const std::string& directory, const std::string& arguments) {
    const std::string command =
        "cd '" + directory + "' && '" ZRN_BIN_DIR "/zrncheck' " + arguments + " 2>&1";
    Output output{-1, ""};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    // Appends by the count read, not up to a zero byte, so a code 0 in the output would reach the
    // text. The test of control codes relies on this.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.text.append(buffer, n);
    // Called after the output has been read to its end. pclose waits for the program, and a
    // program still writing into a full pipe that nobody reads would not finish.
    const int raw = pclose(pipe);
    // pclose gives a wait status, not the exit status itself; the exit status can be taken from it
    // only after a normal end.
    output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// Without arguments the program takes the scripts below scripts/ in its directory. Both values are
// checked because warnings alone leave the status at 0; the empty text is what shows that there
// are none.
TEST(CheckerProgram, TheDemoScriptsAreClean) {
    const Output output = RunChecker(ZRN_SOURCE_DIR "/demo", "");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.text, "");
}

TEST(CheckerProgram, TheManualListsEveryFindingName) {
    std::ifstream file(ZRN_SOURCE_DIR "/docs/findings.md");
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function named manual. A file that cannot be opened gives an empty text, and then
    // each name below fails.
    const std::string manual((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    // Looks for the name in backquotes filling a whole table cell, so a mention in running text,
    // or a longer name that contains it, does not count as its entry. A new finding needs its row
    // in the manual before this passes.
    for (const FindingNameEntry& entry : FindingNameTable())
        EXPECT_NE(manual.find("| `" + std::string(entry.word) + "` |"), std::string::npos)
            << entry.word;
}

TEST(CheckerProgram, FindingsNameTheFileAsGivenAndSetTheStatus) {
    TempHome home;
    home.Write("scripts/good.zsf", WithCrLf("sub script_load\nGUI.DRAWWINDOW\nend sub\n"));
    home.Write("scripts/warn.zsf", "sub script_load\rSLEEP 0\rend sub\r");
    home.Write("scripts/sub/bad.zsf", "sub script_load\nGUI.DRAWWINDOW 1\nend sub\n");
    // The clean file prints nothing, not even its name, and the other is named just as it was
    // typed. Each printed finding ends with its name in brackets, the word an allow takes.
    Output output = RunChecker(home.path(), "scripts/good.zsf scripts/warn.zsf");
    EXPECT_EQ(output.status, 0) << "warnings alone";
    EXPECT_EQ(output.text,
              "scripts/warn.zsf:2: warning: SLEEP 0 does not wait: the count must be 1 or more"
              " [sleep-count]\n");

    output = RunChecker(home.path(), "");
    EXPECT_EQ(output.status, 1) << "every script under scripts/, its subdirectories too";
    EXPECT_NE(output.text.find("scripts/sub/bad.zsf:2: error: GUI.DRAWWINDOW takes no arguments, "
                               "this line gives 1 [argument-count]\n"),
              std::string::npos)
        << output.text;
    EXPECT_NE(output.text.find("scripts/warn.zsf:2: warning:"), std::string::npos) << output.text;

    // A file that cannot be read counts as an error in the scripts, status 1, and not as an
    // unusable command line, which gives 2. The message has no line number.
    output = RunChecker(home.path(), "no-such.zsf");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.text, "no-such.zsf: error: cannot read the file\n");
}

TEST(CheckerProgram, AllowLeavesOutFindingsOfThoseNamesAndTheirErrors) {
    TempHome home;
    home.Write("scripts/a.zsf", "sub script_load\nSLEEP 0\nGUI.DRAWWINDOW 1\nend sub\n");
    // No file is named, so the script is found below scripts/. Its one error is allowed and leaves
    // the output and the status alike; the warning stays.
    Output output = RunChecker(home.path(), "--allow argument-count");
    EXPECT_EQ(output.status, 0) << "an allowed error is no error";
    EXPECT_EQ(output.text,
              "scripts/a.zsf:2: warning: SLEEP 0 does not wait: the count must be 1 or more"
              " [sleep-count]\n");
    // The name may follow an equals sign, may be in capitals and may be one of a comma-separated
    // list.
    output = RunChecker(home.path(), "--allow=SLEEP-COUNT,argument-count scripts/a.zsf");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.text, "");
    // A second --allow adds to the first rather than replacing it, and "--" ends the options.
    output = RunChecker(home.path(), "--allow sleep-count --allow argument-count -- scripts/a.zsf");
    EXPECT_EQ(output.text, "");
    // A name that no finding has stops the run with status 2 and no script is reported on, whereas
    // in a script's comment the same slip is a warning.
    output = RunChecker(home.path(), "--allow sleep-cont scripts/a.zsf");
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(output.text, "zrncheck: no finding is named 'sleep-cont'\n");
    // The three ways to give no name: nothing after the option, nothing after the equals sign, and
    // a list of nothing but a comma.
    for (const char* noName : {"--allow", "--allow= scripts/a.zsf", "--allow , scripts/a.zsf"})
        EXPECT_EQ(RunChecker(home.path(), noName).status, 2) << noName;
}

// Links back up the tree, or a second link to a directory, would check the
// same scripts again (41 times for `a -> .`; with two such links for ever,
// so one is enough to show it).
TEST(CheckerProgram, EachDirectoryIsCheckedOnceHoweverItIsLinked) {
    TempHome home;
    home.Write("scripts/sub/bad.zsf", "sub script_load\nGUI.DRAWWINDOW 1\nend sub\n");
    // The link a leads back to scripts/ itself, and twin is a second way into scripts/sub. The
    // first pair is spelled out so that the list has a type; the second takes it over.
    for (const auto& [link, target] : {std::pair{"a", "."}, {"twin", "sub"}})
        ASSERT_EQ(symlink(target, (home.path() + "/scripts/" + link).c_str()), 0);
    const Output output = RunChecker(home.path(), "");
    EXPECT_EQ(output.status, 1);
    // Compared whole, so the finding must appear once, and under the directory's real name rather
    // than through twin or a.
    EXPECT_EQ(output.text,
              "scripts/sub/bad.zsf:2: error: GUI.DRAWWINDOW takes no arguments, this line gives "
              "1 [argument-count]\n");
}

// A code 0 in a finding would cut the printed line; other control codes
// would move the terminal's cursor or split the line.
TEST(CheckerProgram, ControlCodesInAFindingAreShownVisibly) {
    TempHome home;
    // The length is given because of the code 0 inside: 16 characters for the first line, 17 for
    // the second and 8 for the last make 41. It must be changed together with the text, or the
    // script is cut short or runs past the literal.
    home.Write("scripts/codes.zsf",
               std::string("sub script_load\nGUI.SET\0\x01\x1b[2JX 1\nend sub\n", 41));
    const Output output = RunChecker(home.path(), "scripts/codes.zsf");
    EXPECT_EQ(output.status, 1);
    // Position 0 means that the output begins with this text. Each control code is shown as \x and
    // two hexadecimal digits in capitals, so the escape code written here as \x1b comes out as
    // \x1B.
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
    EXPECT_NE(output.text.find("usage: zrncheck [--strict] [--allow NAME[,NAME]...] [FILE...]"),
              std::string::npos);
    // An unknown option gives 2, the status for a command line that cannot be used, kept apart
    // from 1 for errors found in scripts. The fresh home has no scripts directory, so the run
    // without a file below ends the same way.
    EXPECT_EQ(RunChecker(home.path(), "--stric").status, 2);
    EXPECT_EQ(RunChecker(home.path(), "").status, 2) << "no FILE and no scripts/";
}

// The extension's lines, each with its one mistake (body at line 2).
TEST_F(CheckerTest, EachExtensionMistakeIsFoundOnItsLine) {
    // Pairs of neighbours show the limits. Message lines are counted one by one against 32
    // characters: in "Short||but this second line runs over it" the second has 33 and is the one
    // reported. TEXT.FORMAT refuses 11 decimals here and takes 10 in the test of the apps below.
    const struct {
        const char* body;
        Severity severity;
        const char* text;
        const char* name;
    } cases[] = {
        {"SET 1st, x", Severity::Error, "'1st' is not a variable name", "variable-name"},
        {"SET  total, x", Severity::Error, "blank in front", "variable-name"},
        {"RECALL a.b", Severity::Error, "not a variable name", "variable-name"},
        {"STORE "
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         Severity::Error, "not a variable name", "variable-name"},
        {"SET time, 12:00", Severity::Error, "TIME cannot be set", "variable-name"},
        {"STORE Date", Severity::Error, "DATE cannot be kept", "variable-name"},
        {"SET x", Severity::Error, "SET needs 2 arguments (variable name, value)",
         "argument-count"},
        {"CALC x, 2 +", Severity::Error, "CALC cannot work out '2 +'", "calc-expression"},
        {"CALC x, 1 / 0", Severity::Error, "divides by zero", "calc-expression"},
        {"CALC x, (%a% + 1", Severity::Error, "cannot work out", "calc-expression"},
        {"IF 1, ==, 1, here", Severity::Error, "'==' is not a comparison", "if-comparison"},
        {"IF 1, =, 1, nowhere", Severity::Error, "IF NOWHERE: the file has no $LabelSet",
         "goto-label"},
        {"IF 1, =, 1", Severity::Error, "IF needs 4 arguments", "argument-count"},
        {"GUI.TIMER 2000", Severity::Warning, "does nothing: counts are 1 to 1092", "timer-count"},
        {"GUI.TIMER soon", Severity::Warning, "reads as 0, which stops the timer", "timer-count"},
        {"RUN \"  \"", Severity::Warning, "RUN without a command line", "run-command"},
        {"GUI.GETCONTROL x, 16", Severity::Error, "outside 1 to 15", "control-number"},
        {"GUI.MESSAGE a, b", Severity::Error, "takes 1 (text), this line gives 2",
         "argument-count"},
        {"CALL nothere, 1", Severity::Error, "the file has no sub nothere", "call-sub"},
        {"CALL \"\"", Severity::Error, "CALL without a sub name", "call-sub"},
        {"TEXT.FORMAT t, 1x, 2", Severity::Error, "'1x', which is not a number", "text-format"},
        {"TEXT.FORMAT t, 1.5, 11", Severity::Error, "decimals: they are 0 to 10", "text-format"},
        {"TEXT.MID t, abc", Severity::Error, "TEXT.MID needs 3 arguments", "argument-count"},
        {"GUI.SETCHECKED 16, -1", Severity::Error, "outside 1 to 15", "control-number"},
        {"LOCAL ok, 1x", Severity::Error, "'1x' is not a variable name", "variable-name"},
        {"GUI.MESSAGE This line is longer than the box is.", Severity::Warning,
         "has 36: it runs over the box's edges", "long-message"},
        {"GUI.ASK a, \"Short||but this second line runs over it\"", Severity::Warning, "has 33",
         "long-message"},
        {"SET a, 1 ' one", Severity::Warning,
         "a comment must stand on its own line: '' one' is part", "trailing-comment"},
    };
    for (const auto& c : cases)
        ExpectOneFinding(std::string("sub script_load\n") + c.body +
                             "\n$LABELSET here\nend sub\nsub window_click\nend sub\n",
                         2, c.severity, c.text, c.name);
}

// The findings of a script as "LINE name" lines.
std::string Named(const std::vector<Finding>& findings) {
    // Leaves out severity and wording, so a comparison with it pins the lines, the names and their
    // order. A label set twice, for example, gives "2 label-twice" and "4 label-twice", one line
    // for each place.
    std::string text;
    for (const Finding& f : findings)
        text += std::to_string(f.line) + " " + std::string(FindingWord(f.name)) + "\n";
    return text;
}

// Each finding of apps that call subs, found in a bad script and not in
// its right form.
TEST_F(CheckerTest, AppMistakesAreFoundAndTheirRightFormsAreNot) {
    // Unlike the tables above, a bad script may have several findings here, and the middle field
    // lists them all in order. The right form stays close to the bad one and often adds a near
    // miss, such as a message line of exactly 32 characters.
    const struct {
        const char* bad;
        const char* found;
        const char* good;
    } cases[] = {
        // A label set twice: every GOTO finds the first.
        {"sub script_load\n$LABELSET one\nGOTO one\n$LABELSET One\nend sub\n",
         "2 label-twice\n4 label-twice\n",
         "sub script_load\n$LABELSET one\nGOTO one\n$LABELSET two\nend sub\n"},
        // Typed text put in with %name%.
        {"sub script_load\nGUI.GETCONTROL bill, 1\nIF \"%bill%\", =, \"\", here\n"
         "$LABELSET here\nend sub\n",
         "3 unquoted-input\n",
         "sub script_load\nGUI.GETCONTROL bill, 1\nIF {bill}, =, \"\", here\n"
         "$LABELSET here\nend sub\n"},
        // RETURN and LOCAL after a label outside any sub.
        {"sub script_load\nGOTO out\nend sub\n$LABELSET out\nLOCAL a\nRETURN\n",
         "5 outside-sub\n6 outside-sub\n",
         "sub script_load\nLOCAL a\nCALL helper\nend sub\nsub helper\nRETURN\nend sub\n"},
        // A check box made with a placeholder's number runs its sub.
        {"sub script_load\nGUI.SETCONTROL 1, BUTTON, Go, 1, 1, 50, 20\nend sub\n"
         "sub control1_click\nend sub\nsub control2_click\nend sub\n",
         "6 event-never-runs\n",
         "sub script_load\nSET box, 2\nGUI.SETCONTROL 1, BUTTON, Go, 1, 1, 50, 20\n"
         "GUI.SETCONTROL {box}, CHECKBOX, , 10, 40, 0, 0\nend sub\n"
         "sub control1_click\nend sub\nsub control2_click\nend sub\n"},
        // A CALL of a sub the file lacks; one it has, after the CALL too.
        {"sub script_load\nCALL later, 1\nend sub\n", "2 call-sub\n",
         "sub script_load\nCALL later, 1\nend sub\nsub later\nSET x, {arg1}\nend sub\n"},
        // A message line over the box's 32 characters; 32 exactly, or a value.
        {"sub script_load\nGUI.ASK ok, \"Remove every single item on this list?\"\nend sub\n",
         "2 long-message\n",
         "sub script_load\nGUI.ASK ok, \"Remove all the items on the list\"\n"
         "GUI.MESSAGE \"{ok} and a text that may run on and on\"\nend sub\n"},
        // TEXT.FORMAT of a word; of a number, or of a value the check cannot know.
        {"sub script_load\nTEXT.FORMAT tip, twelve, 2\nend sub\n", "2 text-format\n",
         "sub script_load\nTEXT.FORMAT tip, 12.5, 2\nTEXT.FORMAT tip, {tip}, 10\nend sub\n"},
        // A trailing remark; an apostrophe inside a word or quotes is text.
        {"sub script_load\nGUI.SETWINDOW Notes, 1, 1, 200, 100 ' the window\nend sub\n",
         "2 trailing-comment\n",
         "sub script_load\nGUI.SETWINDOW \"Anna's ' notes\", 1, 1, 200, 100\n"
         "GUI.SETCONTROL 1, LABEL, It's ''here'', 1, 1, 100, 20\nend sub\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        CheckContext context;
        // The variables are collected from the right form and serve both checks. A name such as
        // bill, which the scripts of the second case read back, then counts as set and adds no
        // unset-variable finding to the expected list.
        context.homeVariables = VariablesSetIn(Lines(c.good));
        EXPECT_EQ(Named(CheckScript(Lines(c.bad), context)), c.found);
        EXPECT_EQ(Describe(CheckScript(Lines(c.good), context)), "") << c.good;
    }
}

// {name} of a variable no script sets stays as written; a CALL's values
// set ARG1 to ARG9, and GUI.ASK and the TEXT statements set their first.
TEST_F(CheckerTest, SafeValuesOfVariablesNoScriptSets) {
    const std::vector<std::string> lines = Lines(
        "sub script_load\nGUI.SETWINDOW W, 1, 1, 300, 100\nCALL helper, 1, 2\n"
        "GUI.ASK sure, Go on?\nTEXT.LEN n, abc\n"
        "GUI.SETCONTROL 1, LABEL, \"{sure} {n} {nope} {Nope}\", 1, 1, 200, 20\nend sub\n"
        "sub helper\nSET got, {arg1}{arg2}{arg3}\nend sub\n");
    CheckContext context;
    // Collected over the whole script before the check, so it does not matter that a sub using a
    // value stands after or before the line that sets it.
    context.homeVariables = VariablesSetIn(lines);
    EXPECT_EQ(Describe(CheckScript(lines, context)),
              "6: warning: no script of the home sets the variable NOPE, so {nope} stays as "
              "written\n"
              "9: warning: no script of the home sets the variable ARG3, so {arg3} stays as "
              "written\n");
}

// Uses the extension in a script that is right. SET item%n% makes a name from a placeholder, and
// %item1% must count as set by it; 1 / {c} must not be called a division by zero, since the value
// of c is not known. The strict check below expects findings by line number, so a line added or
// removed here shifts that list.
const char* const kExtensionScript =
    "sub script_load\n"
    "GUI.SETWINDOW Converter, 100, 100, 300, 200\n"
    "RECALL last\n"
    "SET n, 1\n"
    "SET item%n%, milk\n"
    "GUI.SETCONTROL 1, TEXTBOX, \"%last%\", 10, 10, 100, 21\n"
    "GUI.SETCONTROL %n%, TEXTBOX, %last%, %n%, 10, 100, 21\n"
    "GUI.SETCONTROL 2, BUTTON, Convert, 10, 40, 80, 28\n"
    "GUI.SETCONTROL 3, LABEL, %item1%, 10, 80, 200, 20\n"
    "GUI.TIMER 18\n"
    "end sub\n"
    "sub control2_click\n"
    "GUI.GETCONTROL c, 1\n"
    "CALC f, {c} * 9 / 5 + 32\n"
    "CALC q, 1 / {c}\n"
    "IF %f%, >=, 100, hot\n"
    "GUI.MESSAGE \"%f% F, not hot\"\n"
    "STORE c\n"
    "$LABELSET hot\n"
    "RUN xdg-open https://example.org\n"
    "end sub\n"
    "sub timer_tick\n"
    "GUI.SETCONTROL 3, LABEL, %time%, 10, 80, 200, 20\n"
    "end sub\n";

TEST_F(CheckerTest, ExtensionScriptsCheckCleanAndStrictlyAsErrors) {
    const std::vector<std::string> lines = Lines(kExtensionScript);
    CheckContext withHome;
    withHome.homeVariables = VariablesSetIn(lines);
    EXPECT_EQ(Describe(CheckScript(lines, withHome)), "");

    // No variables are given in this context: the strict check measures the script against the
    // 0.9.4 language, where these placeholders are plain text.
    CheckContext strict;
    strict.strict = true;
    std::string lineNumbers;
    for (const Finding& f : CheckScript(lines, strict))
        if (f.severity == Severity::Error)
            lineNumbers += std::to_string(f.line) + " ";
        else
            lineNumbers += "w" + std::to_string(f.line) + " ";
    // Every extension statement, and timer_tick is a sub no 0.9.4 event runs;
    // %n% as a control number is not one there.
    EXPECT_EQ(lineNumbers, "3 4 5 7 w7 10 13 14 15 16 17 18 20 w22 ");
    // A script with a single extension statement, to pin the wording. The first finding alone is
    // read, so others may follow it; the ASSERT keeps the read within the list.
    const std::vector<Finding> first =
        CheckScript(Lines("sub script_load\nSET a, 1\nend sub\n"), strict);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].text,
              "SET is not in the 0.9.4 language: there it is an unknown word and "
              "does nothing");
    EXPECT_EQ(FindingWord(first[0].name), "not-094");
}

TEST(CheckerProgram, PlaceholdersOfVariablesNoScriptSets) {
    TempHome home;
    // SET row%shared% sets a variable whose full name is not known before the script runs, so any
    // name that begins with row may be meant. That is why neither %row1% nor %rows% in the other
    // script is reported.
    home.Write("scripts/a.zsf", "sub script_load\nSET shared, 1\nSET row%shared%, x\nend sub\n");
    home.Write("scripts/b.zsf",
               "sub script_load\nGUI.SETWINDOW B, 1, 1, 300, 100\nGUI.SETCONTROL 1, LABEL, "
               "\"%shared% %row1% %rows% %col% %Nope% %nope%\", 1, 1, 200, 20\nend sub\n");
    // Just b.zsf is named, yet what a.zsf sets still counts: the variables come from all the
    // home's scripts, not from those being checked. %Nope% and %nope% give one finding, with the
    // name in capitals and the placeholder in lower case.
    Output output = RunChecker(home.path(), "scripts/b.zsf");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.text,
              "scripts/b.zsf:3: warning: no script of the home sets the variable COL, so %col% "
              "stays as written [unset-variable]\n"
              "scripts/b.zsf:3: warning: no script of the home sets the variable NOPE, so %nope% "
              "stays as written [unset-variable]\n");
    output = RunChecker(home.path(), "--strict scripts/b.zsf");
    EXPECT_EQ(output.text, "") << "in the 0.9.4 language these are plain text";
    // Without a file both scripts are checked, and the SET statements of a.zsf are errors under
    // --strict, which makes the status 1.
    output = RunChecker(home.path(), "--strict");
    EXPECT_EQ(output.status, 1);
    EXPECT_NE(output.text.find("scripts/a.zsf:2: error: SET is not in the 0.9.4 language"),
              std::string::npos)
        << output.text;
}

}  // namespace
}  // namespace zrn::test
