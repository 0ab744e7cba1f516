// SPDX-License-Identifier: MIT
// Names matched through kept directory listings: files the shell makes at start-up, and one another
// program makes between two events.
#include <gtest/gtest.h>

#include <string>

#include "shell/StartUp.h"
#include "state/State.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// A window of one button; `name` is its title and the button's text.
std::string WindowScript(const std::string& name, int left) {
    return WithCrLf("sub script_load\nGUI.SETWINDOW " + name + ", " + std::to_string(left) +
                    ", 100, 200, 120\nGUI.SETCONTROL 1, BUTTON, " + name +
                    "Button, 10, 10, 100, 30\nend sub\n");
}

// Both windows are loaded at start-up, the first by a name in another case
// than its file's: the second's load parks the first's controls in state
// files, which the click on the first's title reads back.
TEST(LookupPassProgram, StateFilesMadeAtStartUpAreFoundUnderTheirNames) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf",
               WithCrLf("sub script_load\nLOAD One.ZSF\nLOAD two.zsf\nend sub\n"));
    home.Write("scripts/one.zsf", WindowScript("One", 20));
    home.Write("scripts/two.zsf", WindowScript("Two", 320));
    home.Write("events", "key Enter\n+2 dump mid.json\n+2 click window 1\n+2 dump end.json\nend\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string mid = home.Read("mid.json").value_or("");
    EXPECT_EQ(DumpNumber(mid, "active"), 2) << mid;
    EXPECT_NE(mid.find("\"text\": \"TwoButton\""), std::string::npos) << mid;
    const std::string end = home.Read("end.json").value_or("");
    EXPECT_EQ(DumpNumber(end, "active"), 1) << end;
    EXPECT_NE(end.find("\"text\": \"OneButton\""), std::string::npos) << end;
    EXPECT_TRUE(home.Exists("cache/dat2_01.tmp"));
    EXPECT_TRUE(home.Exists("cache/dat2_02.tmp"));
    EXPECT_FALSE(home.Exists("cache/dat1_01.tmp")) << "read back, then deleted";
}

class LookupPassShell : public HeadlessTest {};

// The first window's load lists the scripts directory (its name is in
// another case than its file's); the script its button loads is made by
// another program between two events, after that listing.
TEST_F(LookupPassShell, AScriptAnotherProgramMakesBetweenTwoEventsIsLoaded) {
    home->Write("scripts/shell/autorun.zsf",
                WithCrLf("sub script_load\nLOAD First.ZSF\nend sub\n"));
    home->Write("scripts/first.zsf",
                WithCrLf("sub script_load\nGUI.SETWINDOW First, 100, 100, 300, 150\n"
                         "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 30\nend sub\n"
                         "sub control1_click\nLOAD later.zsf\nend sub\n"));
    backend->onOutput = [&](const InputEvent&, const std::string&) {
        home->Write("scripts/LATER.ZSF", WindowScript("Later", 300));
    };
    Events("key Enter\n+2 dump made.json\n+2 click control 1\n+2 dump end.json\n");
    RunUntilEnd([] { ShellMain("/DEV"); });
    bool later = false;
    for (const ScriptSlot& slot : Shell().slots) later = later || TrimRight(slot.Title) == "Later";
    EXPECT_TRUE(later) << home->Read("end.json").value_or("");
}

}  // namespace
}  // namespace zrn::test
