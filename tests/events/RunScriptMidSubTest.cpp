// SPDX-License-Identifier: MIT
// R in the task manager while a sub runs or a text box is being edited, on
// the demo desktop: the work under way keeps its own window, and the modal
// script started meanwhile comes forward when that work ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// The text of control n in a dump ("" when there is none).
std::string ControlText(const std::string& dump, int n) {
    const size_t control = dump.find("{\"n\": " + std::to_string(n) + ",");
    if (control == std::string::npos) return "";
    const size_t text = dump.find("\"text\": \"", control);
    if (text == std::string::npos) return "";
    const size_t start = text + 9;
    return dump.substr(start, dump.find('"', start) - start);
}

bool CursorVisible(const std::string& dump) {
    return dump.find("\"cursor_visible\": true") != std::string::npos;
}

// The demo: Timer in slot 1, Notes in slot 2, Welcome in slot 3 (active).
// About (modal) is centred, its OK button at (317, 279).
class RunScriptMidSubTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(ZRN_SOURCE_DIR "/demo", home.path(),
                              std::filesystem::copy_options::recursive);
    }
    // Runs the shell on the events; the dumps d1 and d2 they take.
    std::pair<std::string, std::string> Run(const std::string& events) {
        home.Write("events", "key Enter\n" + events);
        const ProgramResult result =
            RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
        EXPECT_EQ(result.status, 3) << result.errors;
        return {home.Read("d1.json").value_or(""), home.Read("d2.json").value_or("")};
    }
    static constexpr const char* kStartAbout = "key F10\nkey R\ntype about.zsf\nkey Enter\n";
    static constexpr const char* kCloseAbout = "click 317 279\n";
    TempHome home;
};

// Timer's Count counts down in Timer's own window and reaches its label
// "done" in timer.zsf; its closing GUI.SHOWCURSOR gives the pointer back.
TEST_F(RunScriptMidSubTest, CountdownGoesOnInItsOwnWindow) {
    const auto [d1, d2] = Run(std::string("click 187 319\n+4 click 187 319\n+5 ") + kStartAbout +
                              "+120 dump d1.json\n" + kCloseAbout + "+4 dump d2.json\n");
    EXPECT_EQ(DumpNumber(d1, "active"), 4) << "About came forward when Count ended";
    EXPECT_EQ(ControlText(d1, 1).rfind("The Zarno GUI", 0), 0u) << ControlText(d1, 1);
    EXPECT_TRUE(CursorVisible(d1));
    EXPECT_EQ(DumpNumber(d2, "active"), 1);
    EXPECT_EQ(ControlText(d2, 1), "Done!");
}

// What is typed after the visit to the task manager goes into the box, and
// the box's edit sub runs.
TEST_F(RunScriptMidSubTest, EditingGoesOnAndItsEditSubRuns) {
    const auto [d1, d2] =
        Run(std::string("click 367 195\n+4 click 367 195\n+4 type ab\n") + kStartAbout +
            "+4 type cd\nkey Enter\n+10 dump d1.json\n" + kCloseAbout + "+4 dump d2.json\n");
    EXPECT_EQ(DumpNumber(d1, "active"), 4) << "About came forward when the edit ended";
    EXPECT_TRUE(CursorVisible(d1));
    EXPECT_EQ(DumpNumber(d2, "active"), 2);
    EXPECT_EQ(ControlText(d2, 2), "abcd");
    EXPECT_EQ(ControlText(d2, 10), "Kept until a restart.");
}

}  // namespace
}  // namespace zrn::test
