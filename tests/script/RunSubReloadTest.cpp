// SPDX-License-Identifier: MIT
// A sub whose script is ended from the task manager stops, even when another
// script takes the same slot during that visit.
#include <gtest/gtest.h>

#include "script/RunSub.h"
#include "state/State.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

class RunSubReloadTest : public HeadlessTest {};

TEST_F(RunSubReloadTest, LoopStopsWhenItsSlotGetsANewScript) {
    home->Write("scripts/loop.zsf",
                "sub spin\r\n$LabelSet top\r\nGUI.SETWINDOW Spinning, 10, 10, 100, 100\r\n"
                "GOTO top\r\nend sub\r\n");
    home->Write("scripts/other.zsf",
                "sub script_load\r\nGUI.SETWINDOW Other, 50, 50, 100, 100\r\nend sub\r\n");
    ShellState& shell = Shell();
    shell.desktopColour = 9;
    shell.home = home->path() + "/";
    shell.homeOnHost = home->path();
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        shell.slots[static_cast<size_t>(slot)].FileName = FixedWidth("", kFileNameWidth);
    shell.slots[1].FileName = FixedWidth("SCRIPTS\\loop.zsf", kFileNameWidth);
    shell.slots[1].ZOrder = 1;
    shell.activeSlot = 1;
    ++shell.loads[1];
    platform->OpenGraphics();
    // F10, end slot 1, run other.zsf from the prompt: it takes slot 1.
    Events("+5 key F10\n+5 key 1\n+5 key r\n+2 type other.zsf\n+2 key Enter\n");
    const auto ended = RunUntilEnd([] { RunSub("spin", 1); });
    EXPECT_FALSE(ended) << "the loop went on in the new script's slot";
    EXPECT_EQ(TrimRight(shell.slots[1].FileName), "SCRIPTS\\OTHER.ZSF");
    EXPECT_EQ(TrimRight(shell.slots[1].Title), "Other");
}

}  // namespace
}  // namespace zrn::test
