// SPDX-License-Identifier: MIT
// Clicks through the real shell program, run headless with an event script.
#include <gtest/gtest.h>

#include "tests/events/DesktopFixture.h"

namespace zrn::test {
namespace {

// Matches may overlap, since the search resumes one character after the last hit: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(DesktopTest, ProgramRunsAButtonSubOncePerPressAndNotWhenReleasedOutside) {
    Script("shell/autorun.zsf", "sub script_load\nLOAD a.zsf\nend sub\n");
    Script("count.zsf", "");
    Script("a.zsf", WindowScript("GUI.SETWINDOW Alpha, 100, 100, 200, 150\n"
                                 "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 60, 20",
                                 "sub control1_click\nLOAD count.zsf\nend sub\n"));
    // Alpha's client area starts at 107, 125, so the button covers 117..177 by 135..155: 140, 145
    // hits it, while 250, 220 is off it but still inside the window.
    home->Write("events.txt",
                "key Enter\n"
                "move 140 145\ndown\n+18.2 up\n+4 dump long.json\n"
                "move 140 145\ndown\n+2 move 250 220\n+2 up\n+4 dump outside.json\n"
                "click 140 145 right\n+4 dump right.json\n");
    const ProgramResult result = RunProgram("zrngui", StartTokenArgument(), home->path(),
                                            {{"ZRN_EVENTS", home->path() + "/events.txt"}});
    // Status 3 ends a run whose events have run out, as in the fixture's Run.
    EXPECT_EQ(result.status, 3) << result.errors;
    const char* dumps[] = {"long.json", "outside.json", "right.json"};
    // Running totals, not counts per press: a loaded marker keeps its slot, so the release outside
    // leaves the long press's 1 and the right click makes it 2.
    const size_t runs[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(dumps[i]);
        const std::optional<std::string> dump = home->Read(dumps[i]);
        ASSERT_TRUE(dump.has_value());
        EXPECT_EQ(Occurrences(*dump, "count.zsf"), runs[i]);
        EXPECT_NE(dump->find("\"active\": 1"), std::string::npos);
    }
}

}  // namespace
}  // namespace zrn::test
