// SPDX-License-Identifier: MIT
// The real shell in a home whose name the host allows but the system's own
// paths would split: a backslash in the directory's name.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// Slot 1 first holds A, whose button is parked in the cache while B has the
// focus; A is ended from the task manager and C is started in its slot.
TEST(HostHome, ABackslashInTheHomeNameKeepsTheCacheClean) {
    TempHome temp;
    const std::string home = temp.path() + "/Back\\Slash";
    auto script = [&](const std::string& name, const std::string& text) {
        temp.Write("Back\\Slash/scripts/" + name, WithCrLf(text));
    };
    script("shell/autorun.zsf", "sub script_load\nLOAD a.zsf\nLOAD b.zsf\nend sub\n");
    script("a.zsf",
           "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 140\n"
           "GUI.SETCONTROL 1, BUTTON, Stale, 10, 10, 80, 30\nend sub\n");
    script("b.zsf",
           "sub script_load\nGUI.SETWINDOW B, 300, 10, 200, 140\n"
           "GUI.SETCONTROL 2, LABEL, b, 10, 10, 80, 30\nend sub\n");
    script("c.zsf", "sub script_load\nGUI.SETWINDOW C, 10, 300, 200, 140\nend sub\n");
    temp.Write("Back\\Slash/events",
               "key Enter\n"
               "+10 dump started.json\n"
               "key F10\n+4 key 1\nkey R\ntype c.zsf\nkey Enter\n"
               "+10 click 100 350\n+4 dump reused.json\n"
               "key F10\n+4 key E\nkey Y\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home, {{"ZRN_EVENTS", home + "/events"}});
    ASSERT_EQ(result.status, 0) << result.errors;

    const std::optional<std::string> started = temp.Read("Back\\Slash/started.json");
    ASSERT_TRUE(started.has_value());
    EXPECT_NE(started->find("Back\\\\Slash\\\\\""), std::string::npos) << "the home as named";

    const std::optional<std::string> reused = temp.Read("Back\\Slash/reused.json");
    ASSERT_TRUE(reused.has_value());
    EXPECT_EQ(DumpNumber(*reused, "active"), 1);
    const size_t control1 = reused->find("{\"n\": 1,");
    ASSERT_NE(control1, std::string::npos);
    EXPECT_EQ(DumpNumber(reused->substr(control1), "kind"), 0) << "C shows none of A's controls";

    int left = 0;
    for (const auto& entry : fs::directory_iterator(home + "/cache"))
        left += entry.path().extension() == ".tmp";
    EXPECT_EQ(left, 0) << "the shutdown deletes every state file";
}

}  // namespace
}  // namespace zrn::test
