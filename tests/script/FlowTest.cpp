// SPDX-License-Identifier: MIT
// GOTO with its label search and messages, and SLEEP on the virtual clock.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "script/Flow.h"
#include "script/Interpreter.h"
#include "script/RunSub.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

class FlowTest : public SlotOneTest {};

TEST_F(FlowTest, GotoJumpsToTheFirstMatchingLabelAnywhereInTheFile) {
    RunIn({"$LABELSET outside", "GUI.SETCONTROL 5, LABEL, outside", "end sub", "sub script_load",
           "GUI.SETCONTROL 1, LABEL, one", "GOTO  Skip ", "GUI.SETCONTROL 2, LABEL, skipped",
           "\t$labelset\tskip  ", "GUI.SETCONTROL 3, LABEL, three", "goto OUTSIDE", "end sub",
           "$LABELSET skip", "GUI.SETCONTROL 4, LABEL, second label"});
    EXPECT_EQ(Text(1), "one");
    EXPECT_EQ(Text(2), "");
    EXPECT_EQ(Text(3), "three");
    EXPECT_EQ(Text(4), "");
    // After the backward jump the lines run up to the first end line.
    EXPECT_EQ(Text(5), "outside");
    ExpectMessages({});
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(FlowTest, GotoMessages) {
    // Each message waits for its key, well after the lines before it ran.
    Events("+1 key a\n+1 key b\n+1 key c\n+1 key d\n+1 key e\n+1 key f\n");
    RunIn({"sub script_load", "GOTO", "GUI.SETCONTROL 1, LABEL, goes on", "GOTO there",
           "$LABELSETX", "$LABELSET", "$LABELSET there", "GUI.SETCONTROL 2, LABEL, found",
           "GOTO nowhere", "GUI.SETCONTROL 3, LABEL, skipped", "end sub"});
    EXPECT_EQ(Text(1), "goes on");
    EXPECT_EQ(Text(2), "found");
    EXPECT_EQ(Text(3), "");
    // The label lines without a name are reported every time a search passes
    // them: twice for "there", twice more on the way to the end.
    const std::pair<std::string, std::string> noName = {"$LabelSet without name in",
                                                        "scripts\\a.zsf"};
    ExpectMessages({{"GOTO without name in", "scripts\\a.zsf"},
                    noName,
                    noName,
                    noName,
                    noName,
                    {"Label \"NOWHERE\" not found in", "scripts\\a.zsf"}});
    EXPECT_EQ(backend->Pending(), 0u);
    EXPECT_EQ(Sys().keys.Size(), 0u);
}

TEST_F(FlowTest, EveryLabelWithoutANameTakesItsOwnMessage) {
    Script("a.zsf", {"$LABELSETX", "$labelset", "  $LABELSET  ", "$LABELSET found"});
    Keys(4);
    ExecuteLine("GOTO found", 1);
    EXPECT_EQ(Sys().keys.Size(), 1u) << "three message boxes took a key each";
    const std::pair<std::string, std::string> noName = {"$LabelSet without name in",
                                                        "scripts\\a.zsf"};
    ExpectMessages({noName, noName, noName});
}

TEST_F(FlowTest, GotoLoopsUntilTheMachineStops) {
    // Keys typed while the loop runs are taken one a line and lost.
    Events("type abc\n+5 end\n");
    std::optional<int> status = RunUntilEnd([&] {
        RunIn({"sub script_load", "$LABELSET top", "GUI.SETWINDOW looping", "GOTO top", "end sub"});
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Title(1), "looping");
    EXPECT_EQ(Sys().keys.Size(), 0u);
    EXPECT_GE(Sys().Ticks(), 11u);
}

TEST_F(FlowTest, GotoReopensTheActiveSlotsFileNotTheRunningOne) {
    // An unload sub of slot 2 runs while slot 1 is active.
    Place(2, "scripts\\b.zsf", 2);
    Script("b.zsf", {"sub script_unload", "GOTO there", "GUI.SETWINDOW b's line", "end sub"});
    Script("a.zsf", {"sub script_load", "end sub", "$LABELSET there", "GUI.SETWINDOW a's line",
                     "end sub", "GUI.SETWINDOW past the end"});
    RunSub("script_unload", 2);
    EXPECT_EQ(Title(1), "a's line");
    EXPECT_EQ(Slot(2).Title, std::string(kTitleWidth, '\0'));
}

TEST_F(FlowTest, GotoWithNoScriptInTheActiveSlotEndsTheSub) {
    RunIn({"sub script_load", "GUI.UNLOAD ME", "GOTO anywhere", "GUI.SETWINDOW after", "end sub"});
    EXPECT_EQ(Shell().activeSlot, kInternalSlot);
    EXPECT_EQ(Title(kInternalSlot), std::string(kTitleWidth, '\0'));
    ExpectMessages({});
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(FlowTest, SleepWaitsWholeTicksWithinItsBounds) {
    struct Case {
        std::string count;
        uint32_t ticks;  // the wait, in ticks of the count
    };
    backend->endWhenInputRunsOut = false;  // the waits add up to more than 10 seconds
    const std::vector<Case> cases = {
        {"18", 18}, {"1", 1},  {"0.6", 1}, {"2.5", 2},   {"300", 182}, {"540", 182}, {"182", 182},
        {"0", 0},   {"-5", 0}, {"600", 0}, {"540.5", 0}, {"0.4", 0},   {"", 0},      {"x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const uint32_t before = Sys().Ticks();
        ExecuteLine("SLEEP " + c.count, 0);
        const uint32_t waited = Sys().Ticks() - before;
        // The first tick may be partly over when the wait starts.
        if (c.ticks == 0)
            EXPECT_EQ(waited, 0u);
        else
            EXPECT_TRUE(waited == c.ticks || waited == c.ticks + 1) << waited;
    }
}

TEST_F(FlowTest, WaitTicksCountsChangesOfTheLowByte) {
    backend->endWhenInputRunsOut = false;
    for (int16_t ticks : {int16_t{-3}, int16_t{0}, int16_t{5}, int16_t{182}, int16_t{1000}}) {
        // Start just after a change, so that the count is exact.
        const uint32_t start = Sys().Ticks();
        while (Sys().Ticks() == start) {
        }
        const uint32_t before = Sys().Ticks();
        WaitTicks(ticks);
        const uint32_t expected =
            ticks < 1 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(ticks), 182);
        EXPECT_EQ(Sys().Ticks() - before, expected) << ticks;
    }
}

}  // namespace
}  // namespace zrn::test
