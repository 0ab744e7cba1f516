// SPDX-License-Identifier: MIT
// The real launcher and shell together, driven from outside by run sections.
#include <gtest/gtest.h>

#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

// "end" pulls the plug on the first start: no marker, so the launcher starts
// the shell again, which greets on black afresh with ticks from zero and
// leaves the system through the task manager.
TEST(LauncherAcceptance, PowerOffRestartsTheShellWhichStartsAfresh) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf",
               "sub script_load\nLOAD \"a.zsf\"\nLOAD \"b.zsf\"\nend sub\n");
    home.Write("scripts/a.zsf", "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 150\nend sub\n");
    home.Write("scripts/b.zsf", "sub script_load\nGUI.SETWINDOW B, 300, 10, 200, 150\nend sub\n");
    home.Write("events",
               "key x\ndump run1.json\nend\n"
               "run 2\n"
               "shot splash.png\nkey x\ndump run2.json\nkey F10\nkey e\nkey y\n");
    const ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(home.Read("cache/RUN.DAT"), std::nullopt) << "the launcher deleted the marker";

    const std::string run1 = home.Read("run1.json").value_or("");
    EXPECT_NE(run1.find("\"active\": 2,"), std::string::npos) << run1.substr(0, 120);
    auto splash = ReadPalettedPng(home.path() + "/splash.png");
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->At(0, 0), 0);
    EXPECT_EQ(splash->At(195, 175), 7);
    const std::string run2 = home.Read("run2.json").value_or("");
    EXPECT_NE(run2.find("\"active\": 2,"), std::string::npos);
    const size_t ticks = run2.find("\"ticks\": ");
    ASSERT_NE(ticks, std::string::npos);
    EXPECT_EQ(std::stoi(run2.substr(ticks + 9)), 6) << "ticks count from this start";
}

// A home with no cache yet: the marker makes the directory it needs, so
// closing the window at the very first splash ends the system in silence.
TEST(LauncherAcceptance, ClosingAtTheFirstSplashOfAFreshHomeIsANormalEnd) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD \"a.zsf\"\nend sub\n");
    home.Write("scripts/a.zsf", "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 150\nend sub\n");
    home.Write("events", "close\nrun 2\ndump run2.json\nend\n");
    const ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_FALSE(home.Exists("run2.json")) << "the shell was started again";
    EXPECT_FALSE(home.Exists("cache/RUN.DAT"));
}

// With the run-request file's name taken by a directory the exit marker
// cannot be written, and yet the task manager's exit leaves the system.
TEST(LauncherAcceptance, ExitLeavesTheSystemWhenTheMarkerCannotBeWritten) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD \"a.zsf\"\nend sub\n");
    home.Write("scripts/a.zsf", "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 150\nend sub\n");
    home.Write("cache/RUN.DAT/inside", "");
    home.Write("events",
               "key x\nkey F10\nkey e\nkey y\n"
               "run 2\n"
               "dump run2.json\nend\n");
    const ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_FALSE(home.Exists("run2.json")) << "the shell was started again";
    EXPECT_NE(result.errors.find("could not write its exit marker"), std::string::npos)
        << result.errors;
    EXPECT_TRUE(home.Exists("cache/RUN.DAT/inside"));
}

// Settings the shell would refuse stop the launcher before any start, rather
// than failing every start of the shell in turn.
TEST(LauncherAcceptance, UnusableSettingsStopItBeforeAnyStart) {
    TempHome home;
    home.Write("events", "key x\nend\n");
    const std::pair<const char*, const char*> cases[] = {
        {"ZRN_MOUSE", "absent"}, {"ZRN_CLOCK", "noon"}, {"ZRN_VIDEO", "vga"},
        {"ZRN_SCALE", "Fit"},    {"ZRN_STATS", "on"},   {"ZRN_EXTENSIONS", "no"}};
    for (const auto& [name, value] : cases) {
        const ProgramResult result =
            RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}, {name, value}});
        EXPECT_EQ(result.status, 2) << name;
        EXPECT_EQ(result.errors.rfind(std::string("zarno: ") + name, 0), 0u) << result.errors;
        EXPECT_FALSE(home.Exists("cache")) << "no shell was started";
    }
}

// RUN leaves its command line for the launcher, which runs it and starts the
// shell again; the store survives that restart and the cache's clean-up.
// A script_unload that vetoes keeps the shell running, and an empty RUN
// does nothing.
TEST(LauncherAcceptance, RunAndTheStoreAcrossRestarts) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD \"a.zsf\"\nend sub\n");
    home.Write("scripts/a.zsf",
               "sub script_load\n"
               "GUI.SETWINDOW A, 10, 10, 200, 150\n"
               "RECALL starts\n"
               "IF %starts%, =, , first\n"
               "GOTO counted\n"
               "$LABELSET first\n"
               "SET starts, 0\n"
               "$LABELSET counted\n"
               "CALC starts, %starts% + 1\n"
               "STORE starts\n"
               "GUI.SETCONTROL 1, BUTTON, Run, 10, 10, 80, 28\n"
               "GUI.SETCONTROL 2, BUTTON, Veto, 100, 10, 80, 28\n"
               "end sub\n"
               "sub control1_click\n"
               "RUN \"   \"\n"
               "RUN \"printf '%s,' %starts% >> ran.txt\"\n"
               "end sub\n"
               "sub control2_click\n"
               "SET veto, yes\n"
               "RUN \"printf vetoed > vetoed.txt\"\n"
               "GUI.SETCONTROL 3, LABEL, still here, 10, 50, 80, 28\n"
               "end sub\n"
               "sub script_unload\n"
               "IF %veto%, =, yes, veto\n"
               "GOTO done\n"
               "$LABELSET veto\n"
               "SET veto, no\n"
               "GUI.UNLOAD FALSE\n"
               "$LABELSET done\n"
               "end sub\n");
    // The Run button's centre is at (10 + 7 + 10 + 40, 10 + 25 + 10 + 14).
    home.Write("events",
               "key x\nclick 67 59\n"
               "run 2\n"
               "key x\nclick 157 59\ndump run2.json\nclick 67 59\n"
               "run 3\n"
               "key x\ndump run3.json\nkey F10\nkey e\nkey y\n");
    const ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(home.Read("ran.txt").value_or(""), "1,2,");
    EXPECT_FALSE(home.Exists("vetoed.txt"));
    EXPECT_EQ(home.Read("data/store.dat").value_or(""), "STARTS=3\r\n");
    const std::string run2 = home.Read("run2.json").value_or("");
    EXPECT_NE(run2.find("\"text\": \"still here\""), std::string::npos);
    EXPECT_NE(home.Read("run3.json").value_or("").find("\"STARTS\": \"3\""), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
