// SPDX-License-Identifier: MIT
// The keyboard: the type-ahead buffer and the host key tables.
#include <gtest/gtest.h>

#include "platform/KeyMap.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// Pushes 'a' to 'o' to fill the buffer, then checks that a push into a full buffer returns false
// and leaves the waiting keys alone. The oldest key comes out first, and the slot it frees goes to
// the end of the queue, so F10 is read last.
TEST(KeyBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
    KeyBuffer keys;
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(keys.Push(Key(1, static_cast<char>('a' + i))));
    EXPECT_FALSE(keys.Push("z"));
    EXPECT_EQ(keys.Size(), 15u);
    EXPECT_EQ(keys.Pop(), "a");
    EXPECT_TRUE(keys.Push(kKeyF10)) << "a taken key makes room";
    std::string order;
    // Pop gives an empty key once nothing waits, which ends the loop. F10 is written as "!" so the
    // expected order stays readable text.
    for (Key key = keys.Pop(); !key.empty(); key = keys.Pop()) order += key == kKeyF10 ? "!" : key;
    EXPECT_EQ(order, "bcdefghijklmno!");
    EXPECT_EQ(keys.Pop(), "");
}

class ReadKeyTest : public HeadlessTest {};

TEST_F(ReadKeyTest, TypedKeysBeyondFifteenAreLostNotDelayed) {
    // The read loop below goes on until it gets an empty key, so it runs past the end of the
    // scripted input on purpose.
    backend->endWhenInputRunsOut = false;
    Events("type abcdefghijklmnopq");  // 17 keys while nobody reads
    // Lets the typing arrive before the first read. If it came in during the ReadKey loop, each
    // key would be taken at once and none would be lost; here 'p' and 'q' find the buffer full.
    for (int i = 0; i < 20000; ++i) Sys().Ticks();
    std::string read;
    for (Key key = Sys().ReadKey(); !key.empty(); key = Sys().ReadKey()) read += key;
    EXPECT_EQ(read, "abcdefghijklmno");
}

TEST(KeyMap, PhysicalKeysGiveThePcCodes) {
    // USB HID usage ids, and what the PC keyboard delivers for them.
    // clang-format off
    const struct {
        int usage;
        Key key;
    } cases[] = {
        {40, "\r"},              {41, "\x1b"},            {42, "\b"},              {43, "\t"},
        {88, "\r"},              {58, ExtendedKey(59)},   {67, ExtendedKey(68)},   {68, ExtendedKey(133)},
        {69, ExtendedKey(134)},  {82, ExtendedKey(72)},   {81, ExtendedKey(80)},   {80, ExtendedKey(75)},
        {79, ExtendedKey(77)},   {74, ExtendedKey(71)},   {77, ExtendedKey(79)},   {75, ExtendedKey(73)},
        {78, ExtendedKey(81)},   {73, ExtendedKey(82)},   {76, ExtendedKey(83)},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The second argument is the Num Lock state. It matters only for the keypad's digit and
        // point keys, so these keys must give the same code both ways.
        EXPECT_EQ(KeyForPhysicalKey(c.usage, true), c.key) << "usage " << c.usage;
        EXPECT_EQ(KeyForPhysicalKey(c.usage, false), c.key) << "usage " << c.usage;
    }
    // F1 to F10 are consecutive in both numberings: f = 1 maps usage 58 to code 59, f = 10 maps
    // usage 67 to code 68.
    for (int f = 1; f <= 10; ++f) EXPECT_EQ(KeyForPhysicalKey(57 + f, false), ExtendedKey(58 + f));
    EXPECT_EQ(KeyForPhysicalKey(67, false), kKeyF10);
    // Keys that type text give nothing here: their characters come as text.
    for (int usage : {4, 29, 30, 44, 45, 100, 0, -1, 300})
        EXPECT_EQ(KeyForPhysicalKey(usage, false), std::nullopt) << "usage " << usage;
}

// With Num Lock off a keypad key gives the same code as its separate twin: usage 96 gives 72, as
// the Up arrow's usage 82 does.
TEST(KeyMap, TheKeypadNavigatesOnlyWithNumLockOff) {
    EXPECT_EQ(KeyForPhysicalKey(96, false), ExtendedKey(72));  // keypad 8: Up
    EXPECT_EQ(KeyForPhysicalKey(95, false), ExtendedKey(71));  // 7: Home
    EXPECT_EQ(KeyForPhysicalKey(99, false), ExtendedKey(83));  // .: Del
    EXPECT_EQ(KeyForPhysicalKey(96, true), std::nullopt);      // the digit comes as text
    EXPECT_EQ(KeyForPhysicalKey(93, false), std::nullopt);     // keypad 5 has no arrow
}

// The code is the letter's place in the alphabet, so 'a' gives 1 and 'z' gives 26. Only lower case
// letters count; capitals, digits and values far above 'z' give no key.
TEST(KeyMap, CtrlWithALetterGivesOneToTwentySix) {
    EXPECT_EQ(KeyForControlLetter('a'), Key("\x01"));
    EXPECT_EQ(KeyForControlLetter('h'), Key("\x08"));
    EXPECT_EQ(KeyForControlLetter('z'), Key("\x1a"));
    EXPECT_EQ(KeyForControlLetter('A'), std::nullopt);
    EXPECT_EQ(KeyForControlLetter('1'), std::nullopt);
    EXPECT_EQ(KeyForControlLetter(0x40000000 | 58), std::nullopt);
}

TEST(KeyMap, TextBecomesCodePage437) {
    // clang-format off
    const struct {
        std::string utf8;
        std::string codes;
    } cases[] = {
        {"Az~ 1", "Az~ 1"},
        {"\xc3\xa9", "\x82"},                  // é 130
        {"\xc3\x87\xc3\xbc", "\x80\x81"},      // Ç ü
        {"\xc3\x9f", "\xe1"},                  // ß 225
        {"\xc2\xb0\xc2\xb2", "\xf8\xfd"},      // ° ²
        {"\xe2\x95\x94\xe2\x96\x88", "\xc9\xdb"},  // ╔ █
        {"\xe2\x82\xac", ""},                  // € has no code
        {"a\xff" "b\xc3", "ab"},               // malformed bytes are dropped
        {"\x7f\t", ""},                        // control characters come as keys
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string codes;
        for (const Key& key : KeysForText(c.utf8)) {
            // One character must become one single-byte key, or the joined string could match
            // while the split into keys was wrong.
            ASSERT_EQ(key.size(), 1u);
            codes += key;
        }
        EXPECT_EQ(codes, c.codes) << c.utf8;
    }
}

TEST(KeyMap, TheUpperHalfRoundTrips) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    // Each code must come back as itself, so no two codes in this half may share a character.
    for (int code = 128; code <= 255; ++code) {
        const char32_t character = UnicodeFromCp437(static_cast<uint8_t>(code));
        EXPECT_EQ(Cp437FromUnicode(character), code) << "code " << code;
    }
}

}  // namespace
}  // namespace zrn::test
