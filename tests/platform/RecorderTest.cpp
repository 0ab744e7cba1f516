// SPDX-License-Identifier: MIT
// Session recording: what the window's input did, replayed headless, arrives
// in the same polls; and the close request as an event.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/window/Recorder.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

std::string InputState(const Platform& p) {
    std::string state = std::to_string(p.pointer.x) + "," + std::to_string(p.pointer.y) + " b" +
                        std::to_string(p.pointer.buttons) + " keys";
    KeyBuffer keys = p.keys;
    while (!keys.Empty())
        for (unsigned char c : keys.Pop()) state += " " + std::to_string(c);
    return state;
}

std::unique_ptr<Platform> QuietMachine() {
    auto backend = std::make_unique<HeadlessBackend>();
    backend->endWhenInputRunsOut = false;
    return std::make_unique<Platform>(std::move(backend));
}

TEST(Recorder, AReplayDeliversEveryChangeInTheSamePoll) {
    std::string script;
    SessionRecorder recorder([&](const std::string& line) { script += line + "\n"; });
    auto live = QuietMachine();
    int closesSeen = 0;
    // What the host's events do, by poll; several in one poll are one batch.
    std::map<uint64_t, std::function<void(Platform&)>> host = {
        {1,
         [](Platform& p) {
             p.pointer = {10, 20, 1};
         }},
        {2, [](Platform& p) { p.keys.Push("a"); }},
        {3, [](Platform& p) { p.pointer.buttons = 0; }},
        {550,
         [](Platform& p) {
             p.keys.Push("\r");
             p.keys.Push(" ");
             p.keys.Push(ExtendedKey(72));
             p.keys.Push(std::string(1, '\xE9'));
             p.keys.Push("#");
         }},
        {551, [](Platform& p) { p.pointer.buttons = 3; }},
        {9000, [](Platform& p) { p.pointer.buttons = 2; }},  // the left one let go
        {9001,
         [](Platform& p) {
             p.pointer.buttons = 0;
             p.pointer.x = 639;
         }},
        {123456,
         [](Platform& p) {
             p.pointer.y = 479;
             p.keys.Push("\x1b");
         }},
    };
    constexpr uint64_t kClosePoll = 123457;
    constexpr uint64_t kPolls = kClosePoll + 600;
    // The state is compared around every change: a poll early or late shows.
    std::map<uint64_t, std::string> expected;
    auto watched = [&](uint64_t poll) {
        for (uint64_t at : {poll - 1, poll, poll + 1})
            if (host.contains(at) || at == kClosePoll) return true;
        return false;
    };
    for (uint64_t poll = 1; poll <= kPolls; ++poll) {
        recorder.NotePoll();
        if (const auto change = host.find(poll); change != host.end()) {
            recorder.Watch(*live);
            change->second(*live);
            recorder.NoteChanges(*live);
        }
        if (poll == kClosePoll) recorder.NoteClose(*live);
        if (watched(poll)) expected[poll] = InputState(*live);
    }

    auto replay = QuietMachine();
    replay->onCloseRequest = [&] { ++closesSeen; };
    auto& backend = static_cast<HeadlessBackend&>(replay->backend());
    ASSERT_EQ(backend.QueueScript(script), "") << script;
    for (uint64_t poll = 1; poll <= kPolls; ++poll) {
        backend.Poll();
        if (!watched(poll)) continue;
        ASSERT_EQ(InputState(*replay), expected[poll]) << "poll " << poll << "\n" << script;
        ASSERT_EQ(closesSeen, poll >= kClosePoll ? 1 : 0) << "poll " << poll;
    }
    EXPECT_EQ(backend.Pending(), 0u);
}

TEST(Recorder, TheFileHasAHeaderAndALaterStartAppendsItsRun) {
    TempHome home;
    std::string error;
    const CalendarTime start{2026, 12, 23, 15, 4, 5};
    {
        auto first = SessionRecorder::OpenFile(home.path() + "/s.events", 1, start, error);
        ASSERT_TRUE(first) << error;
    }
    {
        auto second = SessionRecorder::OpenFile(home.path() + "/s.events", 2, start, error);
        ASSERT_TRUE(second) << error;
        second->NotePoll();
        second->NoteClose(*QuietMachine());
    }
    const std::string text = home.Read("s.events").value_or("");
    EXPECT_NE(text.find("ZRN_CLOCK='2026-12-23 15:04:05'"), std::string::npos) << text;
    EXPECT_NE(text.find("\nrun 2\n+0.00091 close\n"), std::string::npos) << text;
    EXPECT_FALSE(SessionRecorder::OpenFile(home.path() + "/no/dir/s.events", 1, start, error));
    EXPECT_NE(error.find("ZRN_RECORD"), std::string::npos);
}

// A recording that stops taking writes says so once and then drops its
// lines; the session goes on.
TEST(Recorder, AFileThatStopsTakingWritesIsSaidOnce) {
    std::string error;
    testing::internal::CaptureStderr();
    {
        auto recorder = SessionRecorder::OpenFile("/dev/full", 1, CalendarTime{}, error);
        ASSERT_TRUE(recorder) << error;
        recorder->NotePoll();
        recorder->NoteClose(*QuietMachine());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "ZRN_RECORD: '/dev/full' takes no more writes (No space left on device): nothing "
              "more is written to it\n");
}

// A press let go where it went down on a spot the shell names is written as
// a click on that spot, unless the next change comes before the click's own
// release would in the replay; then, and for a press that moves, the plain
// form keeps every poll. The replay places the spot where the shell says.
TEST(Recorder, APressOnANamedSpotIsWrittenAsAClickThere) {
    std::string script;
    auto recorder =
        std::make_unique<SessionRecorder>([&](const std::string& line) { script += line + "\n"; });
    auto live = QuietMachine();
    live->clickSpotAt = [](int x, int) -> std::optional<std::pair<Platform::ClickSpot, int>> {
        if (x < 100) return std::pair{Platform::ClickSpot::Control, 3};
        if (x < 200) return std::pair{Platform::ClickSpot::Window, 2};
        return std::nullopt;
    };
    const uint64_t release = ClickReleasePoll(10);
    EXPECT_EQ(release, 10u + 1099u) << "2 ticks of 0.1 ms polls";
    const std::map<uint64_t, std::function<void(Platform&)>> host = {
        {10,
         [](Platform& p) {
             p.pointer = {50, 50, 1};
         }},
        {20, [](Platform& p) { p.pointer.buttons = 0; }},
        {5000, [](Platform& p) { p.keys.Push("a"); }},
        {6000, [](Platform& p) { p.pointer.buttons = 2; }},  // released, then pressed again at once
        {6001, [](Platform& p) { p.pointer.buttons = 0; }},
        {6050, [](Platform& p) { p.pointer.buttons = 1; }},  // held while it moves
        {6055, [](Platform& p) { p.pointer.x = 55; }},
        {6060, [](Platform& p) { p.pointer.buttons = 0; }},
        {8000,
         [](Platform& p) {
             p.pointer = {300, 50, 1};
         }},  // no spot there
        {8010, [](Platform& p) { p.pointer.buttons = 0; }},
        {9000,
         [](Platform& p) {
             p.pointer = {150, 40, 2};
         }},  // the session ends after it
        {9001, [](Platform& p) { p.pointer.buttons = 0; }},
    };
    for (uint64_t poll = 1; poll <= 9100; ++poll) {
        recorder->NotePoll();
        if (const auto change = host.find(poll); change != host.end()) {
            recorder->Watch(*live);
            change->second(*live);
            recorder->NoteChanges(*live);
        }
    }
    recorder.reset();
    EXPECT_NE(script.find(" move 50 50\n+0 click control 3\n"), std::string::npos) << script;
    EXPECT_NE(script.find(" down right\n"), std::string::npos) << script;
    EXPECT_NE(script.find(" click window 2 right\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("click control 3 right"), std::string::npos) << script;

    auto replay = QuietMachine();
    replay->clickPoint = [](Platform::ClickSpot spot,
                            int number) -> std::optional<std::pair<int, int>> {
        return std::pair{spot == Platform::ClickSpot::Control ? 60 : 160, number};
    };
    auto& backend = static_cast<HeadlessBackend&>(replay->backend());
    ASSERT_EQ(backend.QueueScript(script), "") << script;
    // The click holds its button for its own 2 ticks, at the spot's centre;
    // every other change lands in its live poll.
    const std::map<uint64_t, std::string> expected = {
        {9, "0,0 b0 keys"},          {10, "60,3 b1 keys"},       {release - 1, "60,3 b1 keys"},
        {release, "60,3 b0 keys"},   {4999, "60,3 b0 keys"},     {5000, "60,3 b0 keys 97"},
        {6000, "50,50 b2 keys 97"},  {6001, "50,50 b0 keys 97"}, {6050, "50,50 b1 keys 97"},
        {6055, "55,50 b1 keys 97"},  {6060, "55,50 b0 keys 97"}, {8000, "300,50 b1 keys 97"},
        {8010, "300,50 b0 keys 97"}, {9000, "160,2 b2 keys 97"},
    };
    for (uint64_t poll = 1; poll <= 9100; ++poll) {
        backend.Poll();
        const auto want = expected.find(poll);
        if (want == expected.end()) continue;
        ASSERT_EQ(InputState(*replay), want->second) << "poll " << poll << "\n" << script;
    }
}

class CloseEventTest : public HeadlessTest {};

TEST_F(CloseEventTest, WithoutTheShellsHookTheProgramEnds) {
    Events("+0 close\n");
    EXPECT_EQ(RunUntilEnd([&] {
                  for (int i = 0; i < 1000; ++i) platform->WaitRetrace();
              }),
              0);
}

TEST_F(CloseEventTest, TheHookRunsOnceAndTakesTheEventsDueWhileItRuns) {
    Events("+0 close\n+0 close\n+0 key a\n+1 key b\n");
    std::vector<std::string> seen;
    platform->onCloseRequest = [&] {
        seen.push_back("close");
        // The system's shutdown polls: the second close is ignored, the
        // keys still arrive.
        for (int i = 0; i < 2000; ++i)
            if (const Key key = platform->ReadKey(); !key.empty()) seen.push_back(key);
    };
    for (int i = 0; i < 200; ++i) platform->WaitRetrace();
    EXPECT_EQ(seen, (std::vector<std::string>{"close", "a", "b"}));
    EXPECT_EQ(backend->Pending(), 0u);
}

TEST(CloseEventProgram, ClosingTheWindowShutsTheShellDown) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD w.zsf\nend sub\n");
    home.Write("scripts/w.zsf", "sub script_load\nGUI.SETWINDOW W, 0, 0, 200, 100\nend sub\n");
    home.Write("events", "key Enter\nclose\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(home.Exists("cache/RUN.DAT")) << "the exit marker ends the launcher too";
}

}  // namespace
}  // namespace zrn::test
