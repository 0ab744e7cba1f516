// SPDX-License-Identifier: MIT
// LOAD, GUI.UNLOAD and GUI.RELOAD from real scripts in the temp home.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "script/RunSub.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

// Slot 9 runs a caller script, as the start-up runs the autorun script.
class LoadTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Place(9, "scripts\\caller.zsf", 9);
        Shell().activeSlot = 9;
        Shell().desktopColour = 9;
    }
    void Caller(const std::vector<std::string>& body) {
        std::vector<std::string> lines = {"sub script_load"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("end sub");
        Script("caller.zsf", lines);
        RunSub("script_load", 9);
    }
    // A window script whose load sub sets a title and a label.
    void Window(const std::string& name, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> lines = {
            "sub script_load", "GUI.SETWINDOW " + name + ", 10, 10, 200, 150",
            "GUI.SETCONTROL 1, LABEL, label of " + name + ", 5, 5, 50, 20"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        lines.push_back("end sub");
        Script(name + ".zsf", lines);
    }
    static std::string FileOf(int slot) { return TrimRight(Slot(slot).FileName); }
};

TEST_F(LoadTest, LoadsIntoTheLowestFreeSlotsAndKeepsTheCallerActive) {
    Window("a");
    Window("b");
    Place(2, "scripts\\taken.zsf", 1);
    Control(3).Kind = kButton;
    Text(3) = "caller's";
    Caller({"LOAD   a.zsf  ", "load b.zsf", "GUI.SETWINDOW caller"});

    EXPECT_EQ(FileOf(1), "SCRIPTS\\a.zsf");
    EXPECT_EQ(FileOf(3), "SCRIPTS\\b.zsf");
    // Each load puts the new window on top and pushes every other one back.
    EXPECT_EQ(Slot(3).ZOrder, 1);
    EXPECT_EQ(Slot(1).ZOrder, 2);
    EXPECT_EQ(Slot(2).ZOrder, 3);
    EXPECT_EQ(Slot(9).ZOrder, 11);
    // The load subs acted on their own slots; the caller's lines on the caller.
    EXPECT_EQ(Title(1), "a");
    EXPECT_EQ(Title(3), "b");
    EXPECT_EQ(Title(9), "caller");
    EXPECT_EQ(Shell().activeSlot, 9);
    EXPECT_EQ(Text(3), "caller's");
    EXPECT_EQ(Text(1), "");
    // The new windows' controls wait in their state files.
    EXPECT_NE(home->Read("cache/dat1_02.tmp").value_or("").find("label of a\r\n"),
              std::string::npos);
    EXPECT_TRUE(home->Exists("cache/dat3_01.tmp"));
    EXPECT_FALSE(home->Exists("cache/dat9_01.tmp"));
    ExpectMessages({});
}

TEST_F(LoadTest, LoadsAScriptTwiceAndNestsLoads) {
    Window("a", {"LOAD b.zsf"});
    Window("b");
    Caller({"LOAD a.zsf", "LOAD a.zsf"});
    EXPECT_EQ(FileOf(1), "SCRIPTS\\a.zsf");
    EXPECT_EQ(FileOf(2), "SCRIPTS\\b.zsf");
    EXPECT_EQ(FileOf(3), "SCRIPTS\\a.zsf");
    EXPECT_EQ(FileOf(4), "SCRIPTS\\b.zsf");
    // The nested load leaves the window it loaded on top of its caller.
    EXPECT_EQ(Slot(4).ZOrder, 1);
    EXPECT_EQ(Slot(3).ZOrder, 2);
    EXPECT_EQ(Slot(2).ZOrder, 3);
    EXPECT_EQ(Slot(1).ZOrder, 4);
    EXPECT_EQ(Shell().activeSlot, 9);
}

TEST_F(LoadTest, MissingScriptsAndFullSlotsAreReported) {
    Window("w");
    // Each message box waits for a key; the sub's own lines take none by then.
    Events("+1 key a\n+1 key b\n");
    Caller({"LOAD", "LOAD   ", "LOAD nothere.zsf", "LOAD w.zsf", "LOAD w.zsf", "LOAD w.zsf",
            "LOAD w.zsf", "LOAD w.zsf", "LOAD w.zsf", "LOAD w.zsf", "LOAD w.zsf", "LOAD  w.zsf "});
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(FileOf(slot), "SCRIPTS\\w.zsf") << slot;
    EXPECT_EQ(FileOf(9), "scripts\\caller.zsf");
    EXPECT_EQ(Slot(9).ZOrder, 17);
    ExpectMessages({{"A script was not found:", "nothere.zsf"},
                    {"9 scripts are running. Close", "another script and try again."}});
}

// Not cut at the 0 to load "a", which would take a slot whose script
// could never be opened.
TEST_F(LoadTest, ANameWithCodeZeroIsNotFound) {
    Window("a");
    Events("+1 key a\n");
    Caller({std::string("LOAD a\0zzz", 10)});
    for (int slot = 1; slot <= 8; ++slot) EXPECT_FALSE(SlotInUse(slot)) << slot;
    ExpectMessages({{"A script was not found:", std::string("a\0zzz", 5)}});
}

TEST_F(LoadTest, AScriptThatUnloadsItselfLeavesNoWindow) {
    // Lines after the unload act on the window that became active: the
    // caller, which is topmost once the new window is gone.
    Window("gone", {"GUI.UNLOAD ME", "GUI.SETCONTROL 2, BUTTON, hijacked, 0, 0, 5, 5"});
    Slot(9).ZOrder = 1;
    Control(1).Kind = kLabel;
    Text(1) = "kept";
    Caller({"LOAD gone.zsf"});
    for (int slot = 1; slot <= 8; ++slot) EXPECT_FALSE(SlotInUse(slot)) << slot;
    EXPECT_EQ(Slot(1).ZOrder, 0);
    EXPECT_EQ(Slot(1).Title, std::string(kTitleWidth, ' '));
    EXPECT_EQ(Slot(9).ZOrder, 1);
    EXPECT_EQ(Shell().activeSlot, 9);
    EXPECT_EQ(Text(1), "kept");
    EXPECT_EQ(Text(2), "hijacked");
    EXPECT_FALSE(home->Exists("cache/dat1_01.tmp"));
    EXPECT_FALSE(home->Exists("cache/dat9_01.tmp"));
}

TEST_F(LoadTest, AModalWindowTakesTheFrontWhenTheCallingSubEnds) {
    Window("plain");
    Window("modal", {"GUI.SETMODAL TRUE"});
    Caller({"LOAD modal.zsf", "LOAD plain.zsf", "GUI.SETWINDOW caller"});
    // The caller's own lines still ran on the caller, then the hand-over came.
    EXPECT_EQ(Title(9), "caller");
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Slot(1).ZOrder, 1);
    EXPECT_EQ(Slot(2).ZOrder, 2);
    EXPECT_EQ(Slot(9).ZOrder, 11);
    EXPECT_EQ(Text(1), "label of modal");
    EXPECT_FALSE(home->Exists("cache/dat1_01.tmp"));
    EXPECT_TRUE(home->Exists("cache/dat9_01.tmp"));
}

TEST_F(LoadTest, UnloadMeGoesOnWithTheWindowThatBecameActive) {
    Place(4, "scripts\\other.zsf", 1);
    Slot(9).ZOrder = 2;
    Caller({"GUI.UNLOAD ME", "GUI.SETWINDOW now four", "GUI.UNLOAD me", "GUI.SETWINDOW internal"});
    EXPECT_FALSE(SlotInUse(9));
    EXPECT_FALSE(SlotInUse(4));
    EXPECT_EQ(Shell().activeSlot, kInternalSlot);
    EXPECT_EQ(Title(10), "internal");
    // The whole screen was repainted in the desktop colour.
    EXPECT_EQ(Sys().graphics.Pixel(0, 0), 9);
    EXPECT_EQ(Sys().graphics.Pixel(639, 479), 9);
}

TEST_F(LoadTest, FalseVetoesAShutdownAndAnythingElseEndsTheShell) {
    Caller({"GUI.UNLOAD FALSE"});
    EXPECT_EQ(Shell().cancel, -1);
    Shell().cancel = 0;
    Caller({"GUI.RELOAD false "});
    EXPECT_EQ(Shell().cancel, -1);
}

TEST_F(LoadTest, UnloadAndReloadEndTheShellWithAndWithoutTheExitMarker) {
    struct Case {
        std::string line;
        bool exitMarker;
    };
    const std::vector<Case> cases = {
        {"GUI.UNLOAD", true},  {"GUI.UNLOAD  ME", true},  {"GUI.UNLOAD all", true},
        {"GUI.RELOAD", false}, {"GUI.RELOAD  me", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<int> status = RunUntilEnd([&] {
            Caller({c.line, "GUI.SETWINDOW not reached"});
        });
        EXPECT_EQ(status, 0);
        EXPECT_NE(Title(9), "not reached");
        EXPECT_EQ(home->Exists("cache/RUN.DAT"), c.exitMarker);
        std::remove((home->path() + "/cache/RUN.DAT").c_str());
        ASSERT_TRUE(SlotInUse(9));
        Shell().activeSlot = 9;
    }
}

}  // namespace
}  // namespace zrn::test
