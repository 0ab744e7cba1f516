// SPDX-License-Identifier: MIT
// The task manager's main page, row by row and colour by colour, and its keys.
#include <gtest/gtest.h>

#include "events/TaskManager.h"
#include "platform/Platform.h"
#include "state/ManualPlace.h"
#include "state/StartToken.h"
#include "tests/events/TaskManagerFixture.h"

namespace zrn::test {
namespace {

constexpr int kGreyOnBlue = 7 + 16 * 1;
constexpr int kWhiteOnBlue = 15 + 16 * 1;
constexpr int kBlackOnGrey = 0 + 16 * 7;

class TaskManagerTest : public ScriptedShellTest {};

// The header names the manual where an installed shell finds it beside itself.
TEST(ManualPlace, TheInstalledManualBesideTheShellOrTheSourceTree) {
    TempHome tree;
    tree.Write("usr/lib/zarno/zrngui", "");
    tree.Write("bin/zrngui", "");
    tree.Write("usr/share/doc/zarno/docs/scripting.md", "");
    tree.Write("bare/lib/zarno/zrngui", "");
    const std::string deep = "deeper/" + std::string(60, 'x');
    tree.Write(deep + "/lib/zarno/zrngui", "");
    tree.Write(deep + "/share/doc/zarno/docs/scripting.md", "");
    const struct {
        std::string shellDirectory, place;
    } cases[] = {
        {tree.path() + "/usr/lib/zarno", tree.path() + "/usr/share/doc/zarno/"},
        {tree.path() + "/bin", "docs/ in the source tree"},
        {tree.path() + "/bare/lib/zarno", "docs/ in the source tree"},
        {tree.path() + "/" + deep + "/lib/zarno", "man zarno tells where the manual is"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualPlace(c.shellDirectory), c.place) << c.shellDirectory;
}

const std::string kKeyLine =
    " ESCAPE: Back       E: Exit GUI       R: Run script      0-9: Terminate scripts ";

// Slot 2 and slot 9 hold scripts, slot 9 is active; no start-up needed to
// draw the page.
TEST_F(TaskManagerTest, MainPageRowByRowAndColourByColour) {
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        Slot(slot).FileName = FixedWidth("", kFileNameWidth);
    Slot(2).FileName = FixedWidth("SCRIPTS\\CLOCK.ZSF", kFileNameWidth);
    Slot(2).ZOrder = 2;
    const std::string longName = "scripts\\" + std::string(60, 'x') + "abcdefghij.zsf";
    Slot(9).FileName = FixedWidth(longName, kFileNameWidth);
    Slot(9).ZOrder = 1;
    Shell().activeSlot = 9;
    Shell().desktopColour = 9;
    CapturePages();
    Events("dump d\nkey Esc\n");
    EXPECT_EQ(RunUntilEnd([] { TaskManager(OpenedFrom::MainLoop); }), std::nullopt)
        << "Esc returns to the caller";
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];

    std::vector<std::string> rows(kTextRows, Pad(""));
    rows[0] = Pad(std::string(15, ' ') + "The Zarno GUI v. 0.9.4, by the Zarno developers");
    rows[1] = Pad(std::string(27, ' ') + "docs/ in the source tree");
    rows[2] = Pad(std::string(26, ' ') + std::string(26, '-'));
    rows[4] = Pad("Scripts running:  2 ");
    rows[5] = Pad("Free scripts:     7 ");
    rows[9] = Pad("ID   Z-ORDER   Script file");
    rows[10] = std::string(80, '-');
    for (int slot = 1; slot <= 8; ++slot)
        rows[10 + slot] = Pad(" " + std::to_string(slot) + "      0      ");
    rows[12] = Pad(" 2      2      SCRIPTS\\CLOCK.ZSF");
    rows[19] = Pad(" 9      1      " + UpperCase(longName.substr(0, 64)));
    rows[24] = kKeyLine;
    for (int row = 0; row < kTextRows; ++row)
        EXPECT_EQ(page.rows[row], rows[row]) << "row " << row + 1;

    for (int row = 1; row <= kTextRows; ++row)
        for (int column = 1; column <= kTextColumns; ++column) {
            int expected = kGreyOnBlue;
            if (row == 20 && column <= 79)
                expected = kWhiteOnBlue;  // the active slot's written part
            if (row == 25) expected = kBlackOnGrey;
            ASSERT_EQ(page.attrs[row - 1][column - 1], expected)
                << "row " << row << " column " << column;
        }
    EXPECT_FALSE(page.cursorVisible);

    // Esc: the desktop is back, painted in the desktop colour, cursor shown.
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
    EXPECT_EQ(Sys().graphics.Pixel(320, 470), 9);
    EXPECT_EQ(Sys().mouseDriver.hideCount, -1) << "hides and shows balance";
}

TEST_F(TaskManagerTest, NoScriptsRunningAndNoRowWhite) {
    Start({});
    ASSERT_EQ(Shell().activeSlot, kInternalSlot);
    CapturePages();
    EXPECT_EQ(Run("key F10\n+4 dump d\nkey Esc\n"), 3);
    ASSERT_EQ(pages.size(), 1u);
    for (int row = 12; row <= 20; ++row) EXPECT_EQ(pages[0].attrs[row - 1][0], kGreyOnBlue) << row;
    EXPECT_EQ(pages[0].rows[4], Pad("Scripts running:  0 "));
    EXPECT_EQ(pages[0].rows[5], Pad("Free scripts:     9 "));
}

// Digits close running slots without their unload subs; a free slot's digit
// redraws the page, and 0 does nothing.
TEST_F(TaskManagerTest, DigitsCloseSlotsWithoutTheirUnloadSubs) {
    StartWindows(3, "LOAD m1.zsf");
    ASSERT_EQ(Shell().activeSlot, 3);
    CapturePages();
    EXPECT_EQ(Run("key F10\n+4 dump d\n"
                  "key 5\ndump d\n"
                  "key 0\ndump d\n"
                  "key 2\ndump d\n"
                  "key 3\ndump d\n"
                  "key 1\ndump d\n"
                  "key Esc\n+10 dump d\n"),
              3);
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(pages[1].rows, pages[0].rows);
    EXPECT_EQ(pages[1].attrs, pages[0].attrs);
    EXPECT_EQ(pages[2].rows, pages[0].rows);
    EXPECT_EQ(pages[0].attrs[14 - 1][0], kWhiteOnBlue) << "slot 3 active";

    EXPECT_EQ(pages[3].rows[4], Pad("Scripts running:  2 "));
    EXPECT_EQ(pages[3].rows[12], Pad(" 2      0      "));
    // Closing the active slot 3 makes slot 1, now topmost, the active one.
    EXPECT_EQ(pages[4].rows[11], Pad(" 1      1      SCRIPTS\\W1.ZSF"));
    EXPECT_EQ(pages[4].attrs[12 - 1][0], kWhiteOnBlue);
    EXPECT_EQ(pages[5].rows[4], Pad("Scripts running:  0 "));

    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{}) << "no unload sub ran";
    EXPECT_EQ(Shell().activeSlot, kInternalSlot);
    EXPECT_EQ(pages[6].mode, ScreenMode::Graphics);
    // The empty desktop: nothing but the desktop colour and the version line.
    EXPECT_EQ(PixelsUnlikeRepaint(), 0);
    EXPECT_EQ(Sys().graphics.Pixel(320, 240), 9);
}

// E asks; N goes back; E again and Y ends the system, writing the marker,
// even though a script would have vetoed.
TEST_F(TaskManagerTest, ExitAsksThenEndsWithoutAskingTheScripts) {
    StartWindows(2, "GUI.UNLOAD FALSE\nLOAD m1.zsf");
    CapturePages();
    EXPECT_EQ(Run("key F10\n+4 dump d\n"
                  "key e\ndump d\n"
                  "key x\nkey Esc\ndump d\n"
                  "key N\ndump d\n"
                  "key E\nkey y\n"),
              0);
    ASSERT_EQ(pages.size(), 4u);
    const std::string question =
        " This will kill all scripts you have running and exit the GUI! Continue (Y/N)?";
    EXPECT_EQ(pages[1].rows[24], Pad(question));
    EXPECT_EQ(pages[1].attrs[24], std::vector<int>(80, kBlackOnGrey));
    EXPECT_EQ(pages[2].rows, pages[1].rows) << "other keys are ignored";
    EXPECT_EQ(pages[3].rows, pages[0].rows);
    EXPECT_EQ(SlotsOf("m1.zsf"), std::vector<int>{});
    EXPECT_EQ(home->Read("cache/RUN.DAT"), kStartToken + "\r\n");
    EXPECT_EQ(Sys().Mode(), ScreenMode::Text);
    EXPECT_EQ(Sys().text.RowText(1), Pad(""));
}

}  // namespace
}  // namespace zrn::test
