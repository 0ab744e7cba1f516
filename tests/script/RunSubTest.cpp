// SPDX-License-Identifier: MIT
// Running subs from real script files: lookup, body lines, keys, the hand-over.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "script/RunSub.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

class RunSubTest : public SlotOneTest {};

TEST_F(RunSubTest, FindsHeadersWrittenOnlyOneWay) {
    struct Case {
        std::string header;
        bool found;
    };
    const std::vector<Case> cases = {
        {"sub script_load", true},       {"SUB Script_Load", true},
        {"   sub script_load   ", true}, {"sub  script_load", false},
        {"sub script_load()", false},    {"sub script_load ' load", false},
        {"\tsub script_load", false},    {"sub\tscript_load", false},
        {"sub script_loader", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Slot(1).Title = FixedWidth("", kTitleWidth);
        RunIn({"GUI.SETWINDOW outside", c.header, "GUI.SETWINDOW inside", "end sub"});
        EXPECT_EQ(Title(1), c.found ? "inside" : "");
    }
    // The name given is trimmed and its case does not matter.
    RunIn({"sub control1_click", "GUI.SETWINDOW clicked", "end sub"}, "  Control1_CLICK ");
    EXPECT_EQ(Title(1), "clicked");
}

TEST_F(RunSubTest, EndLinesAndTheFirstOfTwoSubs) {
    RunIn({"sub script_load", "GUI.SETWINDOW first", "  END SUB  ", "GUI.SETWINDOW after",
           "sub script_load", "GUI.SETWINDOW second", "end sub"});
    EXPECT_EQ(Title(1), "first");

    // An end line indented with a tab is a statement that does nothing; the
    // run goes on into the next sub, up to its end line.
    RunIn({"sub script_load", "GUI.SETCONTROL 1, LABEL, one", "\tend sub", "sub other",
           "GUI.SETCONTROL 2, LABEL, two", "end sub", "GUI.SETCONTROL 3, LABEL, three"});
    EXPECT_EQ(Text(1), "one");
    EXPECT_EQ(Text(2), "two");
    EXPECT_EQ(Text(3), "");

    // A sub without an end line runs to the end of the file.
    RunIn({"sub script_load", "GUI.SETCONTROL 4, LABEL, four", "sub next",
           "GUI.SETCONTROL 5, LABEL, five"});
    EXPECT_EQ(Text(5), "five");
}

TEST_F(RunSubTest, BodyLinesTabsCommentsAndAnyBytes) {
    const std::string longText(70000, 'z');
    RunIn({"sub script_load", "  ' GUI.SETCONTROL 1, LABEL, comment",
           "\t' GUI.SETCONTROL 2, LABEL, comment", "", "\t",
           "GUI.SETCONTROL\t3,\tLABEL,\tit's ' no comment",
           std::string("GUI.SETCONTROL 4, LABEL, a\0b", 28), "GUI.SETCONTROL 5, LABEL, " + longText,
           "end sub"});
    EXPECT_EQ(Text(1), "");
    EXPECT_EQ(Text(2), "");
    // A tab becomes one blank: the one after each comma is skipped.
    EXPECT_EQ(Text(3), "it's ' no comment");
    EXPECT_EQ(Text(4), std::string("a\0b", 3));
    EXPECT_EQ(Text(5), longText);
}

TEST_F(RunSubTest, ReadsTheFileAfreshAtEveryRun) {
    RunIn({"sub control1_click", "GUI.SETWINDOW before", "end sub"}, "control1_click");
    EXPECT_EQ(Title(1), "before");
    RunIn({"sub control1_click", "GUI.SETWINDOW edited", "end sub"}, "control1_click");
    EXPECT_EQ(Title(1), "edited");
    EXPECT_EQ(FreeFile(), 1) << "the reader is closed after each run";
}

TEST_F(RunSubTest, TakesOneKeyBeforeEveryBodyLine) {
    // Three lines are read after the header: two statements and the end line.
    Keys(5);
    RunIn({"sub script_load", "GUI.SETWINDOW a", "GUI.SETWINDOW b", "end sub", "GUI.SETWINDOW c"});
    EXPECT_EQ(Sys().keys.Size(), 2u);
    // A missing sub reads no body line and takes no key.
    RunIn({"sub script_load", "end sub"}, "nothing");
    EXPECT_EQ(Sys().keys.Size(), 2u);
}

TEST_F(RunSubTest, F10OpensTheTaskManagerAndAClosedScriptStopsItsSub) {
    // Slot 3 is modal: were the hand-over made, it would become active.
    Place(2, "scripts\\b.zsf", 2);
    Place(3, "scripts\\c.zsf", 3);
    Slot(3).Modal = -1;
    Script("b.zsf", {});
    Script("c.zsf", {});
    // F10, then "1" ends slot 1's script, then Esc leaves the task manager.
    Events("+1 key F10\n+1 key 1\n+1 key Esc\n");
    std::vector<std::string> lines = {"sub script_load", "$LABELSET top", "GUI.SETWINDOW looping",
                                      "GOTO top", "end sub"};
    EXPECT_EQ(RunUntilEnd([&] { RunIn(lines); }), std::nullopt);
    EXPECT_FALSE(SlotInUse(1));
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(2).ZOrder, 1);
    EXPECT_EQ(Slot(3).ZOrder, 2);
    EXPECT_EQ(Sys().Mode(), ScreenMode::Graphics);
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(RunSubTest, ModalHandOverAfterEverySub) {
    Place(2, "scripts\\b.zsf", 3);
    Place(3, "scripts\\c.zsf", 2);
    Slot(2).Modal = -1;
    Slot(2).Title = FixedWidth("modal", kTitleWidth);
    Slot(2).Left = 200;
    Slot(2).Top = 200;
    Slot(2).Width = 100;
    Slot(2).Height = 80;
    Control(1).Kind = kLabel;
    Text(1) = "slot 1's";
    // Even a sub that does not exist hands over.
    RunIn({"sub script_load", "end sub"}, "control3_click");
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(Slot(2).ZOrder, 1);
    EXPECT_EQ(Slot(1).ZOrder, 2);
    EXPECT_EQ(Slot(3).ZOrder, 3);
    EXPECT_EQ(Text(1), "") << "slot 2 has no controls of its own";
    // The modal window was drawn as the active one: a white client area.
    EXPECT_EQ(Sys().graphics.Pixel(250, 250), 15);

    // Slot 1's controls wait in its files; a modal active window keeps the focus.
    EXPECT_TRUE(home->Exists("cache/dat1_01.tmp"));
    EXPECT_TRUE(home->Exists("cache/dat1_02.tmp"));
    RunSub("script_load", 2);
    EXPECT_EQ(Shell().activeSlot, 2);
}

TEST_F(RunSubTest, NothingToRunOrNothingToOpen) {
    Place(2, "scripts\\b.zsf", 2);
    Slot(2).Modal = -1;
    // A free slot returns at once, without the hand-over.
    RunSub("script_load", 5);
    EXPECT_EQ(Shell().activeSlot, 1);
    // A script deleted after loading runs nothing, but the hand-over is made.
    RunSub("script_load", 1);
    EXPECT_EQ(Shell().activeSlot, 2);
    EXPECT_EQ(FreeFile(), 1);
    // Slot 10 holds no script: its never-set name opens nothing.
    Shell().activeSlot = kInternalSlot;
    Slot(2).Modal = 0;
    Slot(3).Modal = -1;
    RunSub("script_load", kInternalSlot);
    EXPECT_EQ(Shell().activeSlot, 3);
}

}  // namespace
}  // namespace zrn::test
