// SPDX-License-Identifier: MIT
// ZARNO with the real shell, headless: restarts, the exit, commands and a
// shell that keeps failing, through the run sections of one event script.
#include <gtest/gtest.h>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// A window with button 1 (GUI.RELOAD) at (137, 140) and button 2
// (GUI.UNLOAD) at (237, 140).
void WriteHome(const TempHome& home) {
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nLOAD win.zsf\r\nend sub\r\n");
    home.Write("scripts/win.zsf",
               "sub script_load\r\n"
               "GUI.SETWINDOW Hand-off, 100, 100, 300, 150\r\n"
               "GUI.SETCONTROL 1, BUTTON, Reload, 10, 10, 80, 30\r\n"
               "GUI.SETCONTROL 2, BUTTON, Unload, 110, 10, 80, 30\r\n"
               "end sub\r\n"
               "sub control1_click\r\nGUI.RELOAD\r\nend sub\r\n"
               "sub control2_click\r\nGUI.UNLOAD\r\nend sub\r\n");
}

TEST(LauncherProgram, ReloadStartsTheShellAgainAndUnloadEndsTheSystem) {
    TempHome home;
    WriteHome(home);
    home.Write("cache/RUN.DAT", "echo ran > ran.txt\r\n");
    home.Write("events",
               "key Enter\n+4 dump run1.json\nclick 137 140\n"
               "run 2\n"
               "key Enter\n+4 dump run2.json\nclick 237 140\n");
    ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(home.Read("ran.txt"), "ran\n") << "the request ran before the first start";
    for (const char* dump : {"run1.json", "run2.json"}) {
        SCOPED_TRACE(dump);
        const std::string json = home.Read(dump).value_or("");
        EXPECT_NE(json.find("\"mode\": \"graphics\""), std::string::npos) << json.substr(0, 200);
        EXPECT_NE(json.find("SCRIPTS\\\\win.zsf"), std::string::npos)
            << "a fresh start-up loaded the window";
    }
    EXPECT_FALSE(home.Exists("cache/RUN.DAT"));
}

TEST(LauncherProgram, ShellThatFailsEveryTimeStopsTheLauncher) {
    TempHome home;
    WriteHome(home);
    // No mouse: each start ends on the message after its key.
    home.Write("events",
               "key Enter\n+4 key Enter\nrun 2\nkey Enter\n+4 key Enter\nrun 3\nkey Enter\n+4 key "
               "Enter\n");
    ProgramResult result =
        RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}, {"ZRN_MOUSE", "none"}});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.errors.find("3 times in a row"), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace zrn::test
