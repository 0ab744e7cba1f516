// SPDX-License-Identifier: MIT
// The event script's writer: every line it writes reads back as the steps it was written for,
// delivered in the poll it was written for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EventScript.h"

namespace zrn {
namespace {

using Verb = InputEvent::Verb;

// Every field a step carries, for comparing what was written with what was read.
std::string Describe(const InputEvent& e) {
    std::string text = std::to_string(static_cast<int>(e.verb)) + " key";
    for (unsigned char c : e.key) text += " " + std::to_string(c);
    text += " at " + std::to_string(e.x) + "," + std::to_string(e.y) + " buttons " +
            std::to_string(e.buttons) + " file '" + e.file + "' spot " +
            (e.spot ? std::to_string(static_cast<int>(*e.spot)) : std::string("none"));
    return text;
}

std::vector<InputEvent> Read(const std::string& text, int run = 1) {
    std::string error;
    auto steps = ParseEventScript(text, run, "recorded", error);
    EXPECT_TRUE(steps.has_value()) << error << "\n" << text;
    return steps.value_or(std::vector<InputEvent>{});
}

std::string Timed(uint64_t polls, const std::string& eventText) {
    std::string text;
    WriteTimed(polls, eventText, [&](const std::string& line) { text += line + "\n"; });
    return text;
}

// Delivered at the first poll whose time is at least the gap, as delivery
// compares them.
bool DueAtPoll(double gapTicks, uint64_t poll) {
    const double due = gapTicks / Platform::kTicksPerSecond;
    const bool reached = static_cast<double>(poll) * kQuantumSeconds >= due;
    const bool notBefore = poll == 0 || static_cast<double>(poll - 1) * kQuantumSeconds < due;
    return reached && notBefore;
}

// From the same poll to past the longest time a line may give (about 15
// hours), which takes more than one line to write.
const uint64_t kPolls[] = {0, 1, 2, 550, 1099, 123456789, 549450549, 549450550, 1440000000};

TEST(EventScriptWriter, EveryStepReadsBackAsItselfInItsPoll) {
    std::vector<InputEvent> steps;
    for (int code = 0; code < 256; ++code) {
        steps.push_back({.verb = Verb::Keystroke, .key = Key(1, static_cast<char>(code))});
        steps.push_back({.verb = Verb::Keystroke, .key = ExtendedKey(code)});
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {-5, 900}, {320, 240}})
        steps.push_back({.verb = Verb::Move, .x = x, .y = y});
    for (int buttons = 1; buttons <= 3; ++buttons)
        steps.push_back({.verb = Verb::Down, .buttons = buttons});
    steps.push_back({.verb = Verb::Up});
    steps.push_back({.verb = Verb::Shot, .file = "shots\\one two.png"});
    steps.push_back({.verb = Verb::Dump, .file = "state.json"});
    steps.push_back({.verb = Verb::Close});
    steps.push_back({.verb = Verb::End});

    for (const uint64_t polls : kPolls) {
        for (const InputEvent& step : steps) {
            const std::string text = Timed(polls, EventText(step));
            const std::vector<InputEvent> read = Read(text);
            ASSERT_EQ(read.size(), 1u) << text;
            EXPECT_EQ(Describe(read[0]), Describe(step)) << text;
            EXPECT_TRUE(DueAtPoll(read[0].gapTicks, polls)) << text;
        }
    }
}

TEST(EventScriptWriter, AClickOnASpotReadsBackAsItsThreeSteps) {
    for (const auto spot : {Platform::ClickSpot::Control, Platform::ClickSpot::Window}) {
        const int most = spot == Platform::ClickSpot::Control ? 15 : 9;
        for (const int number : {1, most}) {
            for (int buttons = 1; buttons <= 3; ++buttons) {
                const std::string text = Timed(1099, ClickSpotText(spot, number, buttons));
                const std::vector<InputEvent> read = Read(text);
                ASSERT_EQ(read.size(), 3u) << text;
                EXPECT_EQ(Describe(read[0]),
                          Describe({.verb = Verb::Move, .x = number, .spot = spot}))
                    << text;
                EXPECT_TRUE(DueAtPoll(read[0].gapTicks, 1099)) << text;
                EXPECT_EQ(Describe(read[1]), Describe({.verb = Verb::Down, .buttons = buttons}))
                    << text;
                EXPECT_EQ(read[1].gapTicks, 0) << text;
                EXPECT_EQ(Describe(read[2]), Describe({.verb = Verb::Up})) << text;
                EXPECT_EQ(read[2].gapTicks, kDefaultGapTicks) << text;
            }
        }
    }
    // The release lands where delivery puts it: the default gap after the press.
    EXPECT_TRUE(DueAtPoll(kDefaultGapTicks, ClickReleasePoll(10) - 10));
}

TEST(EventScriptWriter, ARunLineStartsItsStartsEvents) {
    const std::string text = "key a\n" + RunText(3) + "\n" + RunText(2) + "\nkey b\n";
    std::string error;
    int lastRun = 0;
    ASSERT_TRUE(ParseEventScript(text, 1, "recorded", error, &lastRun)) << error;
    EXPECT_EQ(lastRun, 3);
    ASSERT_EQ(Read(text, 2).size(), 1u);
    EXPECT_EQ(Read(text, 2)[0].key, "b");
    EXPECT_TRUE(Read(text, 3).empty());
}

// A recording is read by people too: keys by their names where they have one.
TEST(EventScriptWriter, KeysAreWrittenByName) {
    const struct {
        Key key;
        const char* text;
    } cases[] = {
        {"\r", "key Enter"},
        {" ", "key Space"},
        {"a", "key a"},
        {"#", "key #"},
        {ExtendedKey(72), "key Up"},
        {ExtendedKey(134), "key F12"},
        {ExtendedKey(59), "key F1"},
        {"\xE9", "key code 233"},
        {Key(1, '\0'), "key code 0"},
        {ExtendedKey(84), "key scan 84"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventText({.verb = Verb::Keystroke, .key = c.key}), c.text);
}

}  // namespace
}  // namespace zrn
