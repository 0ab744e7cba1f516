// SPDX-License-Identifier: MIT
// The event script: its verbs, timing, run sections, errors and the ends it makes.
#include <gtest/gtest.h>

#include "platform/Backends.h"
#include "platform/Mouse.h"
#include "platform/host/Files.h"
#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

using Verb = InputEvent::Verb;

// A script that fails to parse is reported and gives an empty list, so a caller that indexes the
// result should check its size first. The fixed name events.txt is what turns up in the where
// field of the events.
std::vector<InputEvent> Parse(const std::string& text, int run = 1) {
    std::string error;
    auto events = ParseEventScript(text, run, "events.txt", error);
    EXPECT_TRUE(events.has_value()) << error;
    return events.value_or(std::vector<InputEvent>{});
}

// Each step as "gap:verb detail", for comparing whole scripts at once.
std::vector<std::string> Steps(const std::vector<InputEvent>& events) {
    std::vector<std::string> steps;
    for (const InputEvent& e : events) {
        char gap[32];
        // %g drops needless zeros, so a gap of 2 prints as "2", and it writes 1000000 as "1e+06";
        // the expected lists depend on both.
        std::snprintf(gap, sizeof gap, "%g:", e.gapTicks);
        std::string step = gap;
        switch (e.verb) {
            case Verb::Keystroke:
                step += "key";
                // A character key is one byte and an extended key is 0 followed by its scan code,
                // so F1 prints as "0 59". Reading the bytes as unsigned keeps code 130 from
                // printing as a negative number.
                for (unsigned char c : e.key) step += " " + std::to_string(c);
                break;
            case Verb::Move:
                step += "move " + std::to_string(e.x) + " " + std::to_string(e.y);
                break;
            case Verb::Down:
                step += "down " + std::to_string(e.buttons);
                break;
            case Verb::Up:
                step += "up";
                break;
            case Verb::Wait:
                step += "wait";
                break;
            case Verb::Shot:
                step += "shot " + e.file;
                break;
            case Verb::Close:
                step += "close";
                break;
            case Verb::Dump:
                step += "dump " + e.file;
                break;
            case Verb::End:
                step += "end";
                break;
        }
        steps.push_back(step);
    }
    return steps;
}

using Lines = std::vector<std::string>;

// Key names ignore case, but a single character keeps its own: "a" is 97 and "A" is 65. F10 and
// scan 68 are the same key, a "#" after the verb is a key and no comment, and blanks after the key
// are dropped.
TEST(EventScript, KeysByNameCharacterCodeAndScan) {
    EXPECT_EQ(
        Steps(Parse("key a\nkey A\nKEY enter\nkey ESC\nkey Tab\nkey backspace\nkey space\n"
                    "key f1\nkey F10\nkey f11\nkey F12\nkey up\nkey DOWN\nkey Left\nkey right\n"
                    "key home\nkey end\nkey pgup\nkey PgDn\nkey ins\nkey del\n"
                    "key code 130\nkey scan 68\nkey #\nkey 7   \n")),
        (Lines{"2:key 97",    "2:key 65",   "2:key 13",   "2:key 27",   "2:key 9",
               "2:key 8",     "2:key 32",   "2:key 0 59", "2:key 0 68", "2:key 0 133",
               "2:key 0 134", "2:key 0 72", "2:key 0 80", "2:key 0 75", "2:key 0 77",
               "2:key 0 71",  "2:key 0 79", "2:key 0 73", "2:key 0 81", "2:key 0 82",
               "2:key 0 83",  "2:key 130",  "2:key 0 68", "2:key 35",   "2:key 55"}));
}

// A "+" gap applies to the first step of its line only; later steps take the default of 2 ticks,
// except that a press follows its move at once. So "+0.5 drag" gives 0.5 for the move, 0 for the
// press, then 2 and 2. Buttons are bits: left 1, right 2, both 3.
TEST(EventScript, StepsOfTypeClickAndDrag) {
    EXPECT_EQ(
        Steps(Parse("+5 type hi there\nclick 10 20\nclick 1 2 right\n+0.5 drag 1 2 3 4\n"
                    "move 7 8\ndown both\nup\n")),
        (Lines{"5:key 104",  "2:key 105", "2:key 32",     "2:key 116", "2:key 104",  "2:key 101",
               "2:key 114",  "2:key 101", "2:move 10 20", "0:down 1",  "2:up",       "2:move 1 2",
               "0:down 2",   "2:up",      "0.5:move 1 2", "0:down 1",  "2:move 3 4", "2:up",
               "2:move 7 8", "2:down 3",  "2:up"}));
    // "type" keeps the bytes of the line as they stand, blanks included.
    EXPECT_EQ(Steps(Parse("type  a \n")), (Lines{"2:key 32", "2:key 97", "2:key 32"}));
    // The first blank ends the verb and the rest is text, so three blanks type two.
    EXPECT_EQ(Steps(Parse("type   \n")), (Lines{"2:key 32", "2:key 32"})) << "blanks alone";
}

// A wait replaces the default gap instead of adding to it: "wait 10" puts the key at 10, not 12.
// Waits and "+" gaps add up across lines, so 1 + 3 + 2 + 4 puts key b at 10. With no event left to
// carry it, the last wait becomes a step of its own.
TEST(EventScript, WaitsAddTimeToTheNextEvent) {
    EXPECT_EQ(
        Steps(Parse("wait 10\nkey a\nwait 1\n+3 wait 2\n+4 key b\n# a comment\n\n   \nwait 7\n")),
        (Lines{"10:key 97", "10:key 98", "7:wait"}));
}

// Lines before the first "run" belong to start 1, and a later "run 1" continues that section.
TEST(EventScript, RunSectionsBelongToTheirStart) {
    const std::string script =
        "key a\nwait 3\nrun 2\nkey b\n+1 key c\nrun 3\nkey d\nrun 1\n+4 key e\n";
    // The wait of 3 stays pending over the sections of other starts and joins the +4 of key e,
    // giving 7.
    EXPECT_EQ(Steps(Parse(script, 1)), (Lines{"2:key 97", "7:key 101"}));
    EXPECT_EQ(Steps(Parse(script, 2)), (Lines{"2:key 98", "1:key 99"}));
    EXPECT_EQ(Steps(Parse(script, 3)), (Lines{"2:key 100"}));
    // A start without lines gets an empty list, not an error.
    EXPECT_EQ(Steps(Parse(script, 4)), (Lines{}));
    // A wait at the end of one start's events still holds off that start's end.
    EXPECT_EQ(Steps(Parse("key a\nwait 30\nrun 2\nkey b\n", 1)), (Lines{"2:key 97", "30:wait"}));
    // The last start a script has lines for, whatever the order of its sections.
    std::string error;
    // Run 3 is the highest number, though the last section in the script is run 1 and only start 1
    // is parsed.
    int lastRun = 0;
    ASSERT_TRUE(ParseEventScript(script, 1, "events.txt", error, &lastRun));
    EXPECT_EQ(lastRun, 3);
    // lastRun still holds 3 here, so the result 1 shows that each call sets it anew.
    ASSERT_TRUE(ParseEventScript("key a\n", 1, "events.txt", error, &lastRun));
    EXPECT_EQ(lastRun, 1);
}

// Blanks after a file name are dropped and the backslash is kept as written; turning it into a
// host path is left to delivery.
TEST(EventScript, ShotDumpAndEnd) {
    EXPECT_EQ(Steps(Parse("shot out\\first.png  \ndump state.json\nend\n")),
              (Lines{"2:shot out\\first.png", "2:dump state.json", "2:end"}));
}

TEST(EventScript, BadLinesNameFileLineAndReason) {
    // clang-format off: a table, a row a line
    const std::string bad[] = {
        "jump 1 2",
        "key",
        "key nosuchkey",
        "key code 256",
        "key scan -1",
        "key code x",
        "move 1",
        "move 1 2 3",
        "move a b",
        "down middle",
        "up now",
        "click 1",
        "click 1 2 up",
        "drag 1 2 3",
        "wait",
        "wait -1",
        "wait soon",
        "shot",
        "dump",
        "end now",
        "run",
        "run 0",
        "run two",
        "+x key a",
        "+-1 key a",
        "+5",
        "type",
        "+5 ",
        "+5\t",
        "+5 \t ",
        "+",
        "+ key a",
        "+inf key a",
        "+nan key a",
        "+1e400 key a",
        "+1e3 key a",
        "+0x10 key a",
        "+1.2.3 key a",
        "+. key a",
        "+1000000.5 key a",
        "wait 1e400",
        "wait inf",
        "wait 1000001",
        "wait 5 6",
        "wait +5",
        "wait 0x1",
        "+5 wait 1e9",
        "type ",
        "click control",
        "click control 0",
        "click control 16",
        "click window 10",
        "click window x",
        "click control 3 up",
        "click window 2 left 1",
    };
    // clang-format on
    for (const std::string& line : bad) {
        // Each bad line stands third, after a good line and an empty one, so the number in the
        // error proves that empty lines are counted.
        std::string error;
        EXPECT_FALSE(ParseEventScript("key a\n\n" + line + "\n", 1, "ev.txt", error).has_value())
            << line;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind("ev.txt:3: ", 0), 0u) << line << " gave: " << error;
        // The prefix alone would pass the check above; a reason has to follow it.
        EXPECT_GT(error.size(), std::string("ev.txt:3: ").size()) << line;
    }
}

// The place of a control or window is not known while parsing, so the move carries its number in
// x, with 0 in y, and the kind in spot. The where field names the script line the click came from.
TEST(EventScript, AClickOnASpotIsPlacedWhenItRuns) {
    const std::vector<InputEvent> events = Parse("click control 3 right\n+1 click Window 9\n");
    EXPECT_EQ(Steps(events),
              (Lines{"2:move 3 0", "0:down 2", "2:up", "1:move 9 0", "0:down 1", "2:up"}));
    // Events 0 and 3 are the moves of the two clicks, since a click makes three steps; the
    // assertion keeps the indexing in range.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].spot, Platform::ClickSpot::Control);
    EXPECT_EQ(events[0].where, "events.txt:1");
    EXPECT_EQ(events[3].spot, Platform::ClickSpot::Window);
    EXPECT_EQ(events[3].where, "events.txt:2");
    EXPECT_EQ(Parse("click 3 4\n")[0].spot, std::nullopt);
}

// Leading zeros and a dot with digits on one side only are accepted. The bound includes 1000000
// itself; the table of bad lines has 1000000.5 and 1000001 just past it.
TEST(EventScript, TimesArePlainDecimalsUpToTheBound) {
    EXPECT_EQ(Steps(Parse("+0 key a\n+007 key b\n+.5 key c\n+3. key d\n+1000000 key e\n"
                          "wait 0.25\nkey f\nwait 999.5\n")),
              (Lines{"0:key 97", "7:key 98", "0.5:key 99", "3:key 100", "1e+06:key 101",
                     "0.25:key 102", "999.5:wait"}));
}

class DeliveryTest : public HeadlessTest {};

// Gaps count from the event before: key a is due at 10, key b at 10 + 36.4 = 46.4, and the move 2
// ticks later at 48.4. Ticks gives whole ticks, hence 10, 46 and 48.
TEST_F(DeliveryTest, EventsArriveAtTheirVirtualTime) {
    // With this off, a loop may go on polling after the last event without meeting the end that a
    // quiet spell brings.
    backend->endWhenInputRunsOut = false;
    Events("+10 key a\n+36.4 key b\nmove 5 6");
    Key key;
    // Each ReadKey moves the virtual clock a little, so the empty loop itself brings the key
    // nearer.
    while ((key = Sys().ReadKey()).empty()) {
    }
    EXPECT_EQ(key, "a");
    EXPECT_EQ(Sys().Ticks(), 10u);
    while ((key = Sys().ReadKey()).empty()) {
    }
    EXPECT_EQ(key, "b");
    EXPECT_EQ(Sys().Ticks(), 46u);
    // 18.2 ticks make a second. The slack allows for the key arriving at the first poll after its
    // time and for the Ticks call above, which moves the clock again.
    EXPECT_NEAR(backend->Seconds(), 46.4 / 18.2, 3 * kQuantumSeconds);
    while (Sys().pointer.x != 5) Sys().WaitRetrace();
    EXPECT_EQ(Sys().Ticks(), 48u);
    EXPECT_EQ(Sys().pointer.y, 6);
}

// ReadKey, WaitRetrace, Ticks and MouseX each cost one quantum, and drawing or printing costs
// none. A loop that only draws would therefore never receive an event.
TEST_F(DeliveryTest, OnlyPollsMoveTheClock) {
    EXPECT_EQ(backend->Seconds(), 0);
    Sys().graphics.FillBox(0, 0, 639, 479, 3);
    Sys().text.Print("drawing takes no time", true);
    EXPECT_EQ(backend->Seconds(), 0);
    Sys().ReadKey();
    Sys().WaitRetrace();
    Sys().Ticks();
    MouseX();
    EXPECT_NEAR(backend->Seconds(), 4 * kQuantumSeconds, 1e-12);
    // A tone takes its own length in ticks, here 9 / 18.2 or about 0.495 seconds, with no real
    // waiting needed.
    Sys().Tone(440, 9);
    EXPECT_NEAR(backend->Seconds(), 4 * kQuantumSeconds + 9 / 18.2, kQuantumSeconds);
    ASSERT_EQ(Sys().tones.size(), 1u);
    EXPECT_EQ(Sys().tones[0], std::make_pair(440, 9));
}

// Positions are held to 0 to 639 and 0 to 479, each axis by itself: (-5, 900) becomes (0, 479).
// For the drag only the end point is seen, (-300, -400) held to (0, 0).
TEST_F(DeliveryTest, ThePointerStaysOnTheScreen) {
    backend->endWhenInputRunsOut = false;
    struct Case {
        std::string event;
        int16_t x, y;
    };
    const Case cases[] = {
        {"move -5 900", 0, 479},  {"move 640 -1", 639, 0},         {"move 639 479", 639, 479},
        {"click -1 480", 0, 479}, {"drag 700 10 -300 -400", 0, 0},
    };
    for (const Case& c : cases) {
        // All cases share one machine, so the loop below lets every step of a case arrive before
        // the pointer is read.
        Events(c.event);
        while (backend->Pending() > 0) Sys().WaitRetrace();
        EXPECT_EQ(MouseX(), c.x) << c.event;
        EXPECT_EQ(MouseY(), c.y) << c.event;
    }
}

// The move comes at tick 2, the press with it and the release at tick 4, so the difference is
// exactly 2.
TEST_F(DeliveryTest, ClickPressesThenReleasesAfterTheDefaultGap) {
    backend->endWhenInputRunsOut = false;
    Events("click 30 40 both");
    while (Sys().pointer.buttons == 0) Sys().WaitRetrace();
    EXPECT_EQ(Sys().pointer.buttons, 3);
    EXPECT_EQ(Sys().pointer.x, 30);
    const uint32_t pressed = Sys().Ticks();
    while (Sys().pointer.buttons != 0) Sys().WaitRetrace();
    EXPECT_EQ(Sys().Ticks() - pressed, 2u);
}

TEST_F(DeliveryTest, EndStopsWithStatusZero) {
    Events("wait 5\nend\nkey a");
    // The loop has no way out of its own: the end has to come from inside a poll, and RunUntilEnd
    // hands back its status.
    const auto status = RunUntilEnd([] {
        for (;;) Sys().ReadKey();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Sys().Ticks(), 5u) << "the wait stands in for the default gap";
}

// The key arrives at 18.2 ticks, which is 1 second, and ten quiet seconds make 11.0. The loop
// never reads the key, so delivery alone counts as the last event.
TEST_F(DeliveryTest, TenQuietSecondsAfterTheLastEventEndWithStatusThree) {
    Events("+18.2 key a");
    const auto status = RunUntilEnd([] {
        for (;;) Sys().Ticks();
    });
    EXPECT_EQ(status, 3);
    EXPECT_NEAR(backend->Seconds(), 11.0, 0.001);
}

TEST_F(DeliveryTest, ShotsAndDumpsAreWrittenInTheCurrentDirectory) {
    backend->endWhenInputRunsOut = false;
    Sys().dumpState = [] { return std::string("{\"mode\": \"graphics\"}"); };
    ASSERT_TRUE(Sys().OpenGraphics());
    Sys().graphics.FillBox(0, 0, 639, 479, 9);
    // This makes the directory with a capital S, while the script says "shots\one.png": the name
    // has to be matched without regard to case and the backslash taken as a separator.
    home->Write("Shots/.keep", "");
    Events("shot shots\\one.png\ndump state.json");
    while (!home->Exists("state.json")) Sys().WaitRetrace();
    EXPECT_EQ(home->Read("state.json"), "{\"mode\": \"graphics\"}");
    const auto image = ReadPalettedPng(home->path() + "/Shots/one.png");
    // The checks below look into the image, so the test must stop here when it could not be read.
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->At(0, 0), 9);
}

// The host would take a name only up to a code 0, and write another file.
TEST_F(DeliveryTest, ANameWithCodeZeroWritesNoFile) {
    backend->endWhenInputRunsOut = false;
    Sys().dumpState = [] { return std::string("{}"); };
    ASSERT_TRUE(Sys().OpenGraphics());
    // The length is given because the text holds two zero codes; without it the string would end
    // after "shot a". It counts all 41 characters, so it has to change with the text.
    Events(std::string("shot a\0b.png\ndump c\0d.json\ndump done.json", 41));
    // Capturing starts before the first poll, since the messages are written while events are
    // delivered. The last dump shows that the script goes on after a failed write and marks when
    // both refused names are done.
    testing::internal::CaptureStderr();
    while (!home->Exists("done.json")) Sys().WaitRetrace();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cannot write screenshot a<code 0>b.png\ncannot write dump c<code 0>d.json\n");
    EXPECT_FALSE(home->Exists("a"));
    EXPECT_FALSE(home->Exists("c"));
}

// This builds a machine of its own to choose the starting time. From 23:59:58, 2.5 virtual seconds
// pass midnight by half a second, so the time reads 00:00:00 and day, month and year all turn
// over.
TEST_F(DeliveryTest, TheClockStartsAtTheGivenTimeAndAdvances) {
    auto machine = std::make_unique<Platform>(
        std::make_unique<HeadlessBackend>(CalendarTime{1999, 12, 31, 23, 59, 58}));
    EXPECT_EQ(machine->DateText(), "12-31-1999");
    EXPECT_EQ(machine->TimeText(), "23:59:58");
    while (machine->backend().Seconds() < 2.5) machine->WaitRetrace();
    EXPECT_EQ(machine->DateText(), "01-01-2000");
    EXPECT_EQ(machine->TimeText(), "00:00:00");
}

// Environment variables belong to the whole process, so whatever a test here sets must be removed
// again or it would reach the tests that run after it.
class EnvironmentTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setenv("ZRN_VIDEO", "headless", 1);
    }
    void TearDown() override {
        // A test that sets another variable has to add its name here.
        for (const char* name : {"ZRN_VIDEO", "ZRN_EVENTS", "ZRN_MOUSE", "ZRN_CLOCK", "ZRN_RUN",
                                 "ZRN_TRACE", "ZRN_RECORD"})
            unsetenv(name);
        HeadlessTest::TearDown();
    }
};

TEST_F(EnvironmentTest, MouseClockRunAndEventsComeFromTheEnvironment) {
    home->Write("ev.txt", "key a\nrun 2\nkey b\n");
    setenv("ZRN_EVENTS", "ev.txt", 1);
    setenv("ZRN_MOUSE", "none", 1);
    setenv("ZRN_CLOCK", "2024-02-29 12:34:56", 1);
    setenv("ZRN_RUN", "2", 1);
    std::string error;
    // The settings are read during this call, so every setenv has to come before it.
    auto machine = CreatePlatformFromEnvironment(error);
    ASSERT_TRUE(machine) << error;
    EXPECT_FALSE(machine->mouseDriver.present);
    EXPECT_EQ(machine->DateText(), "02-29-2024");
    EXPECT_EQ(machine->TimeText(), "12:34:56");
    Key key;
    // If the events of start 1 had been chosen, "a" would end this loop and fail the check.
    while ((key = machine->ReadKey()).empty()) {
    }
    EXPECT_EQ(key, "b") << "start 2 gets the events of run 2";
}

TEST_F(EnvironmentTest, UnusableSettingsAreRefused) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"ZRN_CLOCK", "yesterday"}, {"ZRN_CLOCK", "2024-13-01 00:00:00"},
        {"ZRN_VIDEO", "vga"},       {"ZRN_EVENTS", "no-such-file"},
        {"ZRN_TRACE", ""},          {"ZRN_TRACE", "no-such-directory/trace.txt"},
        {"ZRN_RECORD", ""},         {"ZRN_RECORD", "session.txt"}};  // recording needs the window
    for (const auto& c : cases) {
        // One setting is spoiled at a time and removed afterwards, so each refusal is down to its
        // own row.
        setenv(c.name, c.value, 1);
        std::string error;
        EXPECT_EQ(CreatePlatformFromEnvironment(error), nullptr) << c.name << "=" << c.value;
        EXPECT_NE(error, "") << c.name;
        unsetenv(c.name);
        // The "vga" row overwrites this variable and the line above removes it, so it is put back
        // for the rows that follow.
        setenv("ZRN_VIDEO", "headless", 1);
    }
}

TEST_F(EnvironmentTest, AProgramWithoutAScreenChecksTheScriptToo) {
    EXPECT_EQ(CheckSettingsFromEnvironment(), "") << "no script";
    home->Write("ev.txt", "run 2\nkey a\n\nkey\n");
    setenv("ZRN_EVENTS", "ev.txt", 1);
    EXPECT_EQ(CheckSettingsFromEnvironment().rfind("ev.txt:4: ", 0), 0u)
        << "every start's lines are read";
    // The faulty script is still set, so the empty result shows that it is not looked at for a
    // window.
    setenv("ZRN_VIDEO", "sdl", 1);
    EXPECT_EQ(CheckSettingsFromEnvironment(), "") << "a window takes no event script";
}

// This runs the real program, to show that a parse error reaches the exit status and the error
// output with its file and line.
TEST(EventScriptProgram, ABadLineStopsTheProgramWithStatusTwo) {
    TempHome home;
    home.Write("events.txt", "key a\n\nclick here\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events.txt"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("events.txt:3: "), std::string::npos) << result.errors;
}

// The times that once crashed the programs or made runs without end; the
// launcher reads the script before any shell starts, so both refuse it.
TEST(EventScriptProgram, BadTimesStopBothProgramsWithStatusTwo) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
    for (const char* line : {"+5 ", "+5\t", "+inf key a", "+1e400 key a", "wait 1e400"}) {
        home.Write("events.txt", std::string("key Enter\n") + line + "\n");
        for (const char* program : {"zrngui", "zarno"}) {
            // The comparison with a std::string compares the text; two plain character pointers
            // would be compared by address. Only zrngui is given /DEV.
            const ProgramResult result =
                RunProgram(program, program == std::string("zrngui") ? "/DEV" : "", home.path(),
                           {{"ZRN_EVENTS", "events.txt"}});
            EXPECT_EQ(result.status, 2) << program << " with " << line;
            EXPECT_NE(result.errors.find("events.txt:2: "), std::string::npos)
                << program << " with " << line << " said: " << result.errors;
        }
    }
}

// Counted in lines, as a reader of the file would count them: a line of
// several steps is one, a wait and a comment none.
TEST(EventScriptProgram, UndeliveredEventLinesAreCountedWhenTheProgramEndsByItself) {
    const struct {
        const char* events;
        const char* said;
    } cases[] = {
        {"# left over\nkey a\nclick 10 10\ntype hi\nwait 5\n",
         "3 event lines not delivered, from line 2 on"},
        {"wait 5\nkey a\n", "1 event line not delivered, from line 2 on"},
    };
    for (const auto& c : cases) {
        TempHome home;
        home.Write("events.txt", c.events);
        // A refused command line ends the shell before it polls at all.
        const ProgramResult result =
            RunProgram("zrngui", "NOPE", home.path(), {{"ZRN_EVENTS", "events.txt"}});
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.errors.find(c.said), std::string::npos) << result.errors;
    }
}

// The shell starts with an empty script_load and gets one key but no "end" step, so only the quiet
// spell can stop it. Those seconds are virtual, moved on by the shell's own polls.
TEST(EventScriptProgram, RunningOutOfInputEndsWithStatusThree) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
    home.Write("events.txt", "key Space\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events.txt"}});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.errors.find("ran out"), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace zrn::test
