// SPDX-License-Identifier: MIT
// Shutdown end to end in-process: unload subs in slot order, the veto, the
// clean-up, the exit marker and the text screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "script/Shutdown.h"
#include "state/ShellStatus.h"
#include "state/StartToken.h"
#include "tests/events/TaskManagerFixture.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// Three windows side by side; each unload sub loads the marker named, so the
// marker slots show which unload subs ran and in which order. The window of
// slot n has button 1 at (x, 240) that runs `click`.
class ShutdownTest : public ScriptedShellTest {
protected:
    void StartThree(const std::string& unload1, const std::string& unload2,
                    const std::string& unload3, const std::string& click = "GUI.UNLOAD") {
        const std::string unloads[] = {unload1, unload2, unload3};
        for (int n = 1; n <= 3; ++n) {
            const std::string left = std::to_string(10 + (n - 1) * 210);
            Script("w" + std::to_string(n) + ".zsf",
                   "sub script_load\nGUI.SETWINDOW W" + std::to_string(n) + ", " + left +
                       ", 200, 200, 140\nGUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 30\nend sub\n"
                       "sub script_unload\n" +
                       unloads[n - 1] +
                       "\nend sub\n"
                       "sub control1_click\n" +
                       click + "\nend sub\n");
        }
        Start({"w1.zsf", "w2.zsf", "w3.zsf"});
        home->Write("cache/keep.txt", "kept");
    }

    // Clicks the active window's button (slot 3's) through the main loop.
    std::optional<int> ClickButton() { return Run("click 460 245\n"); }

    void ExpectTextScreenCleared() {
        EXPECT_EQ(Sys().Mode(), ScreenMode::Text);
        EXPECT_EQ(Sys().text.foreground, 7);
        EXPECT_EQ(Sys().text.background, 0);
        for (int row = 1; row <= kTextRows; ++row)
            for (int column = 1; column <= kTextColumns; ++column) {
                const TextCell& cell = Sys().text.Cell(row, column);
                ASSERT_EQ(cell.character, ' ') << row << "," << column;
                ASSERT_EQ(cell.attribute, 7) << row << "," << column;
            }
    }
};

TEST_F(ShutdownTest, UnloadRunsEveryUnloadSubInSlotOrderThenWritesTheMarker) {
    StartThree("LOAD m1.zsf", "LOAD m2.zsf", "LOAD m3.zsf");
    ASSERT_TRUE(home->Exists("cache/dat1_01.tmp")) << "inactive windows park their state";
    EXPECT_EQ(ClickButton(), 0);
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{4});
    EXPECT_EQ(SlotsOf("m2.zsf"), std::vector<int>{5});
    EXPECT_EQ(SlotsOf("m3.zsf"), std::vector<int>{6});
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
    EXPECT_FALSE(home->Exists("cache/dat1_01.tmp"));
    EXPECT_FALSE(home->Exists("cache/dat2_02.tmp"));
    EXPECT_EQ(home->Read("cache/keep.txt"), "kept");
    ExpectTextScreenCleared();
}

TEST_F(ShutdownTest, ReloadLeavesNoRunRequest) {
    StartThree("LOAD m1.zsf", "", "", "GUI.RELOAD");
    EXPECT_EQ(ClickButton(), 0);
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{4});
    EXPECT_FALSE(home->Exists("cache/RUN.DAT"));
    EXPECT_FALSE(home->Exists("cache/dat1_01.tmp"));
    ExpectTextScreenCleared();
}

TEST_F(ShutdownTest, VetoInSlotTwoStopsTheRoundAndTheStartingSubGoesOn) {
    StartThree("LOAD m1.zsf", "LOAD m2.zsf\nGUI.UNLOAD FALSE\nLOAD mw.zsf", "LOAD m3.zsf",
               "GUI.UNLOAD\nLOAD count.zsf");
    EXPECT_EQ(ClickButton(), 3) << "the shell went on running";
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{4});
    EXPECT_EQ(SlotsOf("m2.zsf"), std::vector<int>{5});
    EXPECT_EQ(SlotsOf("mw.zsf"), std::vector<int>{6}) << "the vetoing sub runs to its end";
    EXPECT_EQ(SlotsOf("count.zsf"), std::vector<int>{7}) << "the line after GUI.UNLOAD runs next";
    EXPECT_EQ(SlotsOf("m3.zsf"), std::vector<int>{});
    for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(SlotInUse(slot)) << slot;
    EXPECT_FALSE(home->Exists("cache/RUN.DAT"));
    EXPECT_TRUE(home->Exists("cache/dat1_01.tmp"));
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
    EXPECT_FALSE(Shell().shuttingDown);
}

TEST_F(ShutdownTest, CancelFlagSetOutsideAShutdownDoesNotStopTheNext) {
    StartThree("", "", "", "GUI.UNLOAD FALSE\nGUI.UNLOAD");
    EXPECT_EQ(ClickButton(), 0);
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
}

// An unload sub asking for a shutdown of its own is ignored: no second
// round of unload subs, and the running shutdown decides about the marker.
TEST_F(ShutdownTest, ShutdownAskedForDuringTheUnloadRoundIsIgnored) {
    StartThree("LOAD m1.zsf\nGUI.UNLOAD\nLOAD m2.zsf", "LOAD m3.zsf\nGUI.RELOAD", "", "GUI.RELOAD");
    EXPECT_EQ(ClickButton(), 0);
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{4}) << "slot 1's unload sub ran once";
    EXPECT_EQ(SlotsOf("m2.zsf"), std::vector<int>{5});
    EXPECT_EQ(SlotsOf("m3.zsf"), std::vector<int>{6});
    EXPECT_FALSE(home->Exists("cache/RUN.DAT")) << "the outer GUI.RELOAD decides";
}

// The task manager's exit and the closing of the host window.
TEST_F(ShutdownTest, WithoutUnloadSubsNoScriptIsAskedOrCanVeto) {
    StartThree("GUI.UNLOAD FALSE\nLOAD m1.zsf", "", "");
    EXPECT_EQ(RunUntilEnd([] { Shutdown(0, 0); }), 0);
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{});
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
    ExpectTextScreenCleared();
}

// The launcher would start the shell again without the marker, so the
// status must tell it that the user asked to leave.
// The cache is made when the marker needs it: an exit is never refused for
// a home that had none yet (a close at the first splash, say).
TEST_F(ShutdownTest, TheMarkerMakesTheCacheItNeeds) {
    StartThree("", "", "");
    fs::remove_all(home->path() + "/cache");
    EXPECT_EQ(RunUntilEnd([] { Shutdown(0, 0); }), 0);
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
}

TEST_F(ShutdownTest, AnExitWhoseMarkerCannotBeWrittenEndsWithItsOwnStatus) {
    StartThree("", "", "");
    const std::string cache = home->path() + "/cache";
    struct MarkerCase {
        const char* name;
        std::function<void()> prepare;
        WriteFaults faults;
    };
    const MarkerCase cases[] = {
        {"cache a plain file",
         [&] {
             fs::remove_all(cache);
             home->Write("cache", "mine");
         },
         {}},
        {"cache a link to a directory",
         [&] {
             fs::remove_all(cache);
             fs::create_directories(home->path() + "/elsewhere");
             fs::create_directory_symlink(home->path() + "/elsewhere", cache);
         },
         {}},
        {"RUN.DAT a directory", [&] { fs::create_directories(cache + "/RUN.DAT/inside"); }, {}},
        {"RUN.DAT a FIFO", [&] { ASSERT_EQ(mkfifo((cache + "/RUN.DAT").c_str(), 0666), 0); }, {}},
        {"no new file can be made", [] {}, CreateFails()},
        {"a full disk", [] {}, DiskHolds(3)},
        {"closing fails", [] {}, CloseFails()},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (fs::is_symlink(cache)) fs::remove(cache);
        fs::remove_all(cache);
        fs::create_directories(cache);
        c.prepare();
        SimulateWriteFaults(c.faults);
        EXPECT_EQ(RunUntilEnd([] { Shutdown(0, 0); }), kExitWithoutMarkerStatus);
        EXPECT_FALSE(fs::is_regular_file(cache + "/RUN.DAT"));
        EXPECT_FALSE(fs::exists(home->path() + "/elsewhere/RUN.DAT")) << "written through the link";
        if (fs::is_directory(fs::symlink_status(cache))) {
            for (const fs::directory_entry& entry : fs::directory_iterator(cache))
                EXPECT_EQ(entry.path().filename(), "RUN.DAT") << "a new file was left behind";
        }
        ExpectTextScreenCleared();
        // A restart writes nothing, so nothing can fail.
        EXPECT_EQ(RunUntilEnd([] { Shutdown(0, -1); }), 0);
        SimulateWriteFaults({});
    }
}

// A link in the marker's place is replaced; the file it points to is untouched.
TEST_F(ShutdownTest, TheMarkerReplacesALinkInsteadOfWritingThroughIt) {
    StartThree("", "", "");
    home->Write("precious.txt", "keep me");
    fs::create_symlink(home->path() + "/precious.txt", home->path() + "/cache/RUN.DAT");
    EXPECT_EQ(RunUntilEnd([] { Shutdown(0, 0); }), 0);
    EXPECT_EQ(home->Read("precious.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(home->path() + "/cache/RUN.DAT"));
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
}

}  // namespace
}  // namespace zrn::test
