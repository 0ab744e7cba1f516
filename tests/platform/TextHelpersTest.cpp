// SPDX-License-Identifier: MIT
// The helpers every layer shares: folding, JSON strings, lines, rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/TextHelpers.h"

namespace zrn {
namespace {

// The tests call each helper with literal inputs and compare whole results, with no state kept
// between them. Bytes above 0x7F appear throughout, because folding and searching must leave them
// alone while JSON output depends on how they are to be read.
TEST(TextHelpers, FoldsOnlyTheTwentySixLetters) {
    EXPECT_EQ(UpperCase("abc xyz {|} \x84\xE9"), "ABC XYZ {|} \x84\xE9");
    EXPECT_EQ(LowerCase("ABC XYZ @[ \x8E\xC9"), "abc xyz @[ \x8E\xC9");
}

TEST(TextHelpers, FindsLettersInEitherCase) {
    EXPECT_EQ(FindFolded("Hello World", "wORLD"), 6u);
    // The search starts at 1 and so misses the match at 0, but the result still counts from the
    // start of the text.
    EXPECT_EQ(FindFolded("abcABC", "abc", 1), 3u);
    EXPECT_EQ(FindFolded("\xE9t\xC9", "\xC9"), 2u);  // beyond the 26 letters, exact
    EXPECT_EQ(FindFolded("12-34", "-3"), 2u);
    EXPECT_EQ(FindFolded("abc", "abcd"), std::string_view::npos);
    EXPECT_EQ(FindFolded("abc", "x"), std::string_view::npos);
}

TEST(TextHelpers, JsonStrings) {
    struct Case {
        std::string text;
        // Decides how bytes from 0x80 up are read: as UTF-8 they are copied, as code points each
        // is encoded, so E9 becomes C3 A9.
        JsonBytes bytes;
        std::string json;
    };
    const Case cases[] = {
        {"a\"b\\c", JsonBytes::Utf8, "\"a\\\"b\\\\c\""},
        {std::string("\x01\x1f\x7f", 3), JsonBytes::Utf8, "\"\\u0001\\u001f\\u007f\""},
        {"\xC3\xA9", JsonBytes::Utf8, "\"\xC3\xA9\""},
        {"\xE9", JsonBytes::CodePoints, "\"\xC3\xA9\""},
        {"\xFF\x80", JsonBytes::CodePoints, "\"\xC3\xBF\xC2\x80\""},
        {std::string(1, '\0'), JsonBytes::CodePoints, "\"\\u0000\""},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonString(out, c.text, c.bytes);
        EXPECT_EQ(out, c.json) << c.text;
    }
}

TEST(TextHelpers, LinesEndAtCrLfCrOrLf) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("a"), Lines{"a"});
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), Lines{"a"});
    // Reads as LF, CR LF, CR: three ends and three empty lines, with no fourth after the last.
    EXPECT_EQ(SplitLines("\n\r\n\r"), (Lines{"", "", ""}));
    EXPECT_EQ(SplitLines("a\n\rb"), (Lines{"a", "", "b"}));
}

TEST(TextHelpers, RoundingHalvesToEven) {
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(RoundToInt(-2.5), -2);
    // Values out of range stop at the 16-bit limits instead of wrapping.
    EXPECT_EQ(RoundToInt(1e9), 32767);
    EXPECT_EQ(RoundToInt(-1e9), -32768);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    // The argument counts halves, so -5 stands for -2.5 and gives -2.
    for (int twice = -9; twice <= 9; ++twice)
        EXPECT_EQ(HalfToEven(twice), RoundToInt(twice / 2.0)) << twice;
}

}  // namespace
}  // namespace zrn
