// SPDX-License-Identifier: MIT
// Statement preparation and numbers: tables of lines and what they must give.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "script/Interpreter.h"
#include "script/Numbers.h"
#include "script/Parse.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

struct ParseCase {
    std::string line;
    std::string command;
    std::vector<std::string> args;  // arguments 1.. as given; the rest must be empty
};

void ExpectParsed(const ParseCase& c) {
    SCOPED_TRACE(c.line);
    const Statement s = ParseStatement(c.line, ShellPlaceholders());
    EXPECT_EQ(s.command, c.command);
    EXPECT_EQ(s.args[0], "");
    for (size_t i = 1; i <= kMaxArguments; ++i)
        EXPECT_EQ(s.args[i], i <= c.args.size() ? c.args[i - 1] : "") << "argument " << i;
}

// The shell's placeholders read the platform's clock, so these run on one.
class ParseTest : public HeadlessTest {};

// The parser alone, with no platform installed: every value comes from the caller.
TEST(ParseWithoutMachine, PlaceholdersComeFromTheCaller) {
    const Variables variables = {{"NAME", "a, b"}, {"N", "%NAME%"}};
    const PlaceholderValues values{[] { return std::string("T"); }, [] { return std::string("D"); },
                                   &variables};
    std::vector<Placeholder> replaced;
    const Statement s = ParseStatement("X %Time%, %DATE%, %name%, %n%, %other%", values, &replaced);
    EXPECT_EQ(s.command, "X");
    EXPECT_EQ(s.args[1], "T");
    EXPECT_EQ(s.args[2], "D");
    EXPECT_EQ(s.args[3], "a");  // the value is cut at its comma, as the line is
    EXPECT_EQ(s.args[4], "b");
    EXPECT_EQ(s.args[5], "%NAME%");  // one pass: a value is not looked at again
    EXPECT_EQ(s.args[6], "%other%");
    EXPECT_EQ(replaced.size(), 4u);

    // A value's bytes go into the line as they are: a quote in it still
    // opens a quote, "''" and the bytes around it stay themselves.
    const Variables odd = {{"V", "a\xD0\x01\x02''b"}, {"Q", "\"x, y"}};
    const Statement kept = ParseStatement("X %v%, c, %q%, d\"", {nullptr, nullptr, &odd});
    EXPECT_EQ(kept.args[1], "a\xD0\x01\x02''b");
    EXPECT_EQ(kept.args[2], "c");
    EXPECT_EQ(kept.args[3], "x, y, d");

    // Without values the placeholders stay as written; %guiver% is the parser's own.
    const Statement plain = ParseStatement("X %time%, %date%, %name%, %guiver%", {});
    EXPECT_EQ(plain.args[1], "%time%");
    EXPECT_EQ(plain.args[2], "%date%");
    EXPECT_EQ(plain.args[3], "%name%");
    EXPECT_EQ(plain.args[4], "0.9.4");
}

TEST_F(ParseTest, CutsLinesIntoCommandAndArguments) {
    const std::vector<ParseCase> cases = {
        {"GUI.SETCONTROL 1, BUTTON, \"Hello, world\", 10, 20, 80, 25",
         "GUI.SETCONTROL",
         {"1", "BUTTON", "Hello, world", "10", "20", "80", "25"}},
        {"gui.setcontrol 3, label, He said, ''hi''",
         "GUI.SETCONTROL",
         {"3", "label", "He said", "\"hi\""}},
        {"X a,b,c", "X", {"a", "b", "c"}},
        // One blank after a comma is skipped, further ones stay.
        {"X 1,  Label", "X", {"1", " Label"}},
        // Quotes open and close anywhere and never appear themselves.
        {"X a\"b\"c", "X", {"abc"}},
        {"X \"  padded  \"", "X", {"  padded"}},
        // Trailing blanks go even inside quotes; two commas give an empty argument.
        {"X a,,b", "X", {"a", "", "b"}},
        {"X a  ,b", "X", {"a", "b"}},
        // An unclosed quote loses its argument and everything after it.
        {"GUI.SETWINDOW \"Title, 10, 10, 200, 100", "GUI.SETWINDOW", {}},
        {"X a, \"b, c", "X", {"a"}},
        // Every byte is kept as written: none stands in for "''" (UTF-8
        // Cyrillic starts with 0xD0), and the low bytes are no escape.
        {"X Box \xD0 drawing, \xD0\x9F\xD1\x80\xD0\xB8",
         "X",
         {"Box \xD0 drawing", "\xD0\x9F\xD1\x80\xD0\xB8"}},
        {"X\xD0 a\x01\x02"
         "b, \x01''\x01, \x02\x01",
         "X\xD0",
         {"a\x01\x02"
          "b",
          "\x01\"\x01", "\x02\x01"}},
        {"X\x01''\x02 a", "X\x01\"\x02", {"a"}},
        {"X it's", "X", {"it's"}},
        {"X '''", "X", {"\"'"}},
        // No blank after trimming: the whole line is the command word.
        {"GUI.DRAWWINDOW    ", "GUI.DRAWWINDOW", {}},
        {"   gui.drawwindow", "GUI.DRAWWINDOW", {}},
        {"a,\"b\" c,d", "A,\"B\"", {"c", "d"}},
        {"X ", "X", {}},
        {"", "", {}},
        {"X  ", "X", {}},
        {"X \"\"", "X", {""}},
        // Code 0 and other bytes travel as they are.
        {std::string("X a\0b,\xff", 7), "X", {std::string("a\0b", 3), "\xff"}},
    };
    for (const ParseCase& c : cases) ExpectParsed(c);
}

TEST_F(ParseTest, KeepsTheFirstTenArguments) {
    ExpectParsed(
        {"X 1,2,3,4,5,6,7,8,9,10,11,12", "X", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}});
    ExpectParsed(
        {"X 1,2,3,4,5,6,7,8,9,10", "X", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}});
    // A quote left open loses only its own argument and what follows.
    ExpectParsed({"X 1,2,3,4,5,6,7,8,9,10,\"11,12",
                  "X",
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}});
    ExpectParsed(
        {"X 1,2,3,4,5,6,7,8,9,\"10,11", "X", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}});
}

TEST_F(ParseTest, LongLinesKeepEveryCharacter) {
    const std::string longText(100000, 'x');
    ExpectParsed({"X " + longText + ",y", "X", {longText, "y"}});
}

// Lines of two megabytes, made of nothing but replacements: rewriting the
// rest of the line at every one would take minutes here.
TEST_F(ParseTest, LinesFullOfReplacementsComeOutWhole) {
    std::string quotes;
    for (int i = 0; i < 1000000; ++i) quotes += "''";
    ExpectParsed({"X " + quotes, "X", {std::string(1000000, '"')}});

    std::string times, expected;
    for (int i = 0; i < 350000; ++i) {
        times += i % 2 ? "%TIME%" : "%time%";
        expected += Sys().TimeText();
    }
    ExpectParsed({"X " + times, "X", {expected}});
}

TEST_F(ParseTest, ReplacesPlaceholdersInAnyCaseAndPlace) {
    // The headless clock starts at 2000-01-01 00:00:00 and has not moved.
    const std::string time = Sys().TimeText(), date = Sys().DateText();
    ASSERT_EQ(time.size(), 8u);
    ASSERT_EQ(date, "01-01-2000");
    ExpectParsed({"X %guiver%, %TIME%, %Date%", "X", {"0.9.4", time, date}});
    ExpectParsed({"X \"v%GuiVer%\"", "X", {"v0.9.4"}});
    ExpectParsed({"%guiver% a", "0.9.4", {"a"}});
    ExpectParsed({"$LABELSET %guiver%", "$LABELSET", {"0.9.4"}});
    ExpectParsed({"X %guiver", "X", {"%guiver"}});
    ExpectParsed({"X 100%, %%guiver%%", "X", {"100%", "%0.9.4%"}});
}

TEST(ReplaceAll, SearchesWithoutCaseAndAgainFromTheStart) {
    struct Case {
        std::string text, search, replacement, result;
    };
    const std::vector<Case> cases = {
        {"aXbxc", "x", "-", "a-b-c"},
        {"%TIME% and %time%", "%time%", "T", "T and T"},
        {"nothing", "zz", "y", "nothing"},
        {"''''", "''", "\"", "\"\""},
        // A hit made by a replacement and the text before it is found again.
        {"aabb", "ab", "a", "aa"},
        {"AAbB", "ab", "a", "Aa"},
        {"aab", "ab", "bc", "bcc"},
        {"xaaabby", "ab", "", "xay"},
        // A replacement holding the search text is not searched again.
        {"aXa", "a", "aa", "aaXaa"},
        {"", "a", "b", ""},
        // Only A to Z fold: other bytes compare exactly.
        {"\xC4x\xE4", "\xE4", "-", "\xC4x-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.result) << c.text;
}

TEST(ReadNumber, ReadsTheWholeGrammar) {
    struct Case {
        std::string text;
        double value;
    };
    const std::vector<Case> cases = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"&HFF", 255},
        {"1.5E3", 1500},
        {"   -7", -7},
        {"1 2", 12},
        {"- 7", -7},
        {"+3", 3},
        {"\t\r\n42", 42},
        {"1 . 5", 1.5},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"1.2.3", 1.2},
        {"2D2", 200},
        {"2d-1", 0.2},
        {"1e+2", 100},
        {"1E", 1},
        {"1E+", 1},
        {"1e x", 1},
        {"1 E 2", 100},
        {"1e0002", 100},
        {"1e-0", 1},
        {"&hff", 255},
        {"&H1G", 1},
        {"&O17", 15},
        {"&o8", 0},
        {"&17", 15},
        {"&", 0},
        {"&H", 0},
        {"& H1", 0},
        {"  &H10", 16},
        {"-&H10", 0},
        {"&h", 0},
        {"&HFFFF", 65535},
        {"0.000001", 0.000001},
        {"00012", 12},
        {"1,5", 1},
        {"123456789012345678", 123456789012345678.0},
        {"-0", 0},
        {"+", 0},
        {"7-", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadNumber, OutOfRangeSaturatesOrVanishes) {
    EXPECT_EQ(ReadNumber("1e999"), INFINITY);
    EXPECT_EQ(ReadNumber("-1e999"), -INFINITY);
    EXPECT_EQ(ReadNumber("1e-999"), 0.0);
    EXPECT_EQ(ReadNumber("0.0001e400"), INFINITY);
    EXPECT_DOUBLE_EQ(ReadNumber("0." + std::string(500, '0') + "1e400"), 1e-101);
    EXPECT_EQ(ReadNumber("0." + std::string(500, '0') + "1e100"), 0.0);
    EXPECT_EQ(ReadNumber(std::string(400, '9')), INFINITY);
    EXPECT_EQ(ReadNumber("1e00000000000000000002"), 100);
}

TEST(RoundToInt, HalvesToEvenAndClamps) {
    struct Case {
        double value;
        int16_t result;
    };
    const std::vector<Case> cases = {
        {2.5, 2},       {3.5, 4},         {-2.5, -2},        {0.5, 0},
        {1.4999, 1},    {169.5, 170},     {168.5, 168},      {32767.4, 32767},
        {40000, 32767}, {-40000, -32768}, {INFINITY, 32767}, {-INFINITY, -32768},
        {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.result) << c.value;
}

}  // namespace
}  // namespace zrn::test
