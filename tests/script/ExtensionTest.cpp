// SPDX-License-Identifier: MIT
// The language's extension on the active slot: variables and their
// placeholders, reading controls, CALC, IF, GUI.MESSAGE, and the switch
// that leaves the 0.9.4 language alone.
#include <gtest/gtest.h>

#include "script/Interpreter.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

// Runs single lines or short scripts through the interpreter and reads back the variables, control
// texts and message boxes they leave. Run hands one line to ExecuteLine directly; RunIn takes a
// list of lines, needed where labels, subs or the end of a sub matter. Variables and controls last
// from line to line within a test, so the order of the lines counts. Tests that expect message
// boxes queue key events before they run the script.
class ExtensionTest : public SlotOneTest {
protected:
    static void Run(const std::string& line) { ExecuteLine(line, 0); }
};

TEST_F(ExtensionTest, SetTakesOnlyVariableNames) {
    struct Case {
        std::string line, name, value;
    };
    // Names are stored in capitals and may have up to 32 characters: 32 pass and 33 are refused. A
    // value is cut at 255, and an empty one still counts as set. The second space in "SET  y"
    // becomes part of the name, which is then refused.
    const std::vector<Case> cases = {
        {"SET total, 212", "TOTAL", "212"},
        {"set Total, \"a, b\"", "TOTAL", "a, b"},
        {"SET x_1, ", "X_1", ""},
        {"SET " + std::string(32, 'n') + ", long", std::string(32, 'N'), "long"},
        {"SET v, " + std::string(300, 'v'), "V", std::string(255, 'v')},
        // Bad names, and the placeholders' own names, set nothing.
        {"SET 1x, bad", "1X", "<unset>"},
        {"SET _x, bad", "_X", "<unset>"},
        {"SET a-b, bad", "A-B", "<unset>"},
        {"SET " + std::string(33, 'n') + ", bad", std::string(33, 'N'), "<unset>"},
        {"SET  y, bad", "Y", "<unset>"},
        {"SET guiver, 9", "GUIVER", "<unset>"},
        {"SET Time, 9", "TIME", "<unset>"},
        {"SET date, 9", "DATE", "<unset>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        EXPECT_EQ(Variable(c.name), c.value);
    }
}

TEST_F(ExtensionTest, PlaceholdersOfVariablesInOnePass) {
    Run("SET list, \"one, two\"");
    Run("SET inner, %list%");  // unquoted: the comma cuts the value
    // The variable unset has no value yet, so the text %unset% itself is stored; setting unset
    // first would store 5 and leave the single pass untested.
    Run("SET later, %unset%");
    Run("SET unset, 5");
    Run("SET pct, 100%");
    struct Case {
        std::string text;  // argument 3 of a label's GUI.SETCONTROL
        std::string shown;
    };
    // An unquoted %LIST% is replaced before the arguments are split, so the label gets just "one".
    // The percent sign that pct brings in doesn't pair with the next one: %pct%%unset% gives
    // 100%5.
    const std::vector<Case> cases = {
        {"\"%list%\"", "one, two"},
        {"%LIST%", "one"},
        {"%inner%", "one"},
        // A value is not looked at again, and "%name%" of no variable stays.
        {"%later%", "%unset%"},
        {"%unset%%unset%", "55"},
        {"%nothing% %unset%", "%nothing% 5"},
        {"%pct%%unset%", "100%5"},
        {"%%unset%%", "%5%"},
        {"%un set%", "%un set%"},
        {"v%guiver% %unset%", "v0.9.4 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Run("GUI.SETCONTROL 1, LABEL, " + c.text + ", 0, 0, 10, 10");
        EXPECT_EQ(Text(1), c.shown);
    }
    // The value goes in before the line is cut, so it can even be the statement.
    Run("SET word, GUI.SETCONTROL");
    Run("%word% 2, LABEL, made, 0, 0, 10, 10");
    EXPECT_EQ(Text(2), "made");
}

TEST_F(ExtensionTest, ReadingControls) {
    Run("GUI.SETCONTROL 1, TEXTBOX, typed here, 0, 0, 100, 21");
    Run("GUI.SETCONTROL 2, CHECKBOX, c, 0, 0, 0, 0");
    Run("GUI.SETCONTROL 3, CHECKBOX, c, 0, 0, 0, 0");
    Run("GUI.SETCONTROL 4, LABEL, a||b, 0, 0, 10, 10");
    Control(2).State = -1;
    Text(5) = "left behind";  // no control, whatever its text
    struct Case {
        std::string line, value;
    };
    // 1.4 reads control 1 while 0.5 does not, and numbers without a control give an empty text or
    // 0.
    const std::vector<Case> cases = {
        {"GUI.GETCONTROL v, 1", "typed here"}, {"GUI.GETCONTROL v, 4", "a||b"},
        {"GUI.GETCONTROL v, 5", ""},           {"GUI.GETCONTROL v, 16", ""},
        {"GUI.GETCONTROL v, 0.5", ""},         {"GUI.GETCONTROL v, 1.4", "typed here"},
        {"GUI.GETCHECKED v, 2", "-1"},         {"GUI.GETCHECKED v, 3", "0"},
        {"GUI.GETCHECKED v, 1", "0"},          {"GUI.GETCHECKED v, 99", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Resets the variable, so an empty result shows that GETCONTROL stored it and not that the
        // statement did nothing.
        Run("SET v, unchanged");
        Run(c.line);
        EXPECT_EQ(Variable("V"), c.value);
    }
}

TEST_F(ExtensionTest, CalcSetsTheValue) {
    // Placeholders are filled as a line runs: %c% gives 100 * 9 / 5 + 32 = 212, and the next line
    // already finds that in %f%.
    RunIn({"sub script_load", "SET c, 100", "CALC f, %c% * 9 / 5 + 32",
           "GUI.SETCONTROL 1, LABEL, %f%, 0, 0, 10, 10", "end sub"});
    EXPECT_EQ(Variable("F"), "212");
    EXPECT_EQ(Text(1), "212");
    ExpectMessages({});
}

TEST_F(ExtensionTest, IfComparesNumbersOrTexts) {
    struct Case {
        std::string left, comparison, right;
        bool holds;
    };
    // Two sides that both read as numbers compare by value, so 2 is below 10 and 3 equals 3.0.
    // Otherwise they compare as texts without regard to case: 2 against 10x is decided by the
    // first character, and an empty side is not zero.
    const std::vector<Case> cases = {
        {"2", "<", "10", true},        {"2", "<", "10x", false},  // as texts "10x" is smaller
        {"10", "=", " 1E1 ", true},    {"&HFF", "=", "255", true},     {"-1", "<", "0", true},
        {"Apple", "=", "APPLE", true}, {"apple", "<", "Banana", true}, {"b", ">", "a", true},
        {"", "=", "", true},           {"", "=", "0", false},          {"x", "<>", "y", true},
        {"3", "<>", "3.0", false},     {"3", "<=", "3", true},         {"4", ">=", "5", false},
        {"abc", "<", "abcd", true},    {"\xE4", ">", "z", true},  // bytes above 127 sort high
        {"1", " = ", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + " " + c.comparison + " " + c.right);
        // The label starts as "no" in each run. A condition that holds jumps over GOTO done to
        // yes; otherwise GOTO done skips the line that writes "yes".
        RunIn({"sub script_load", "GUI.SETCONTROL 1, LABEL, no, 0, 0, 10, 10",
               "IF \"" + c.left + "\",\"" + c.comparison + "\",\"" + c.right + "\", yes",
               "GOTO done", "$LABELSET yes", "GUI.SETCONTROL 1, LABEL, yes, 0, 0, 10, 10",
               "$LABELSET done", "end sub"});
        EXPECT_EQ(Text(1), c.holds ? "yes" : "no");
    }
    ExpectMessages({});
}

// A mistake of the extension's statements shows its message and ends the
// sub; GOTO's own mistakes keep their meaning.
TEST_F(ExtensionTest, MistakesAreShownAndEndTheSub) {
    struct Case {
        std::string line;
        std::string message;  // line 1 of the box; the file is the script's
        bool goesOn;
    };
    // An IF that holds goes on to its label, so an empty one gives GOTO's message, but there the
    // sub ends, while a plain GOTO without a name goes on. CALL again enters a sub that calls
    // itself until the nesting limit, and the whole chain shows one message.
    const std::vector<Case> cases = {
        {"CALC bad, 1 / 0", "CALC cannot work this out in", false},
        {"CALC worse, ", "CALC cannot work this out in", false},
        {"IF 1, ==, 1, there", "IF without a comparison in", false},
        {"IF 1, =, 1, ", "GOTO without name in", false},
        {"IF 1, =, 1, nowhere", "Label \"NOWHERE\" not found in", false},
        {"GOTO nowhere", "Label \"NOWHERE\" not found in", false},
        {"GOTO ", "GOTO without name in", true},
        {"CALL nothere, 1", "Sub \"NOTHERE\" not found in", false},
        {"CALL again", "CALL nested too deeply in", false},
        {"TEXT.FORMAT worse, 1x, 2", "TEXT.FORMAT cannot work this out in", false},
        {"TEXT.FORMAT worse, 1, 11", "TEXT.FORMAT cannot work this out in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Events("+1 key a\n");
        RunIn({"sub script_load", "GUI.SETCONTROL 1, LABEL, before, 0, 0, 10, 10", c.line,
               "GUI.SETCONTROL 1, LABEL, after, 0, 0, 10, 10", "end sub", "sub again", "CALL again",
               "end sub"});
        EXPECT_EQ(Text(1), c.goesOn ? "after" : "before");
        ExpectMessages({{c.message, "scripts\\a.zsf"}});
        watcher->boxes.clear();
    }
    // Empty and not "<unset>": a statement that fails still stores an empty value in its variable.
    EXPECT_EQ(Variable("WORSE"), "");  // what CALC could not work out
}

TEST_F(ExtensionTest, MessageShowsTheScriptsText) {
    Events("+1 key a\n+1 key b\n");
    // The || splits the text into the box's two lines, and the quotes keep the comma.
    RunIn({"sub script_load", "SET n, 3", "GUI.MESSAGE %n% items saved.",
           "GUI.MESSAGE \"First line, still||second line\"", "end sub"});
    ExpectMessages({{"3 items saved.", ""}, {"First line, still", "second line"}});
}

TEST_F(ExtensionTest, SwitchedOffTheScriptsRunAsIn094) {
    // The condition holds, so with the extension on IF would jump past the first label line; off,
    // that line runs and shows %x% as written. CALC's division by zero would show a message if it
    // were carried out.
    const std::vector<std::string> script = {"sub script_load",
                                             "SET x, 5",
                                             "CALC y, 1 / 0",
                                             "IF 1, =, 1, skip",
                                             "GUI.MESSAGE hello",
                                             "GUI.TIMER 18",
                                             "STORE x",
                                             "RECALL x",
                                             "RUN true",
                                             "GUI.SETCONTROL 1, LABEL, %x%, 0, 0, 10, 10",
                                             "$LABELSET skip",
                                             "GUI.SETCONTROL 2, LABEL, after, 0, 0, 10, 10",
                                             "end sub"};
    Shell().extensions = false;
    RunIn(script);
    EXPECT_EQ(Text(1), "%x%");
    EXPECT_EQ(Text(2), "after");
    EXPECT_TRUE(Shell().variables.empty());
    EXPECT_EQ(Shell().timerTicks[1], 0);
    // STORE leaves nothing on disk, just as SET and GUI.TIMER leave no variable and no ticks.
    EXPECT_FALSE(home->Exists("data"));
    ExpectMessages({});
}

}  // namespace
}  // namespace zrn::test
