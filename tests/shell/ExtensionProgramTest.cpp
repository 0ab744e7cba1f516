// SPDX-License-Identifier: MIT
// The language's extension in the real shell: what the dump shows of it,
// and ZRN_EXTENSIONS=off giving the 0.9.4 language's run of the same home.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/host/DirectoryTree.h"
#include "platform/host/HomeOutputs.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// Extension lines, and comment lines standing in for them (a comment takes
// the same read of the file and the same key poll, and does nothing).
struct Lines {
    std::string first, second;
};
const Lines kExtensionLines = {"SET c, 100\nCALC f, %c% * 9 / 5 + 32\nGUI.TIMER 18\n",
                               "IF %f%, =, 212, skip\nGUI.MESSAGE not shown\n"};
const Lines kCommentLines = {"' 1\n' 2\n' 3\n", "' 4\n' 5\n"};

// The dump that a run of a home whose script holds `lines` leaves.
std::string RunHome(const TempHome& home, const Lines& lines, const std::string& extensions) {
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD t.zsf\nend sub\n");
    home.Write("scripts/t.zsf",
               "sub script_load\n"
               "GUI.SETWINDOW Converter, 100, 100, 300, 150\n" +
                   lines.first + "GUI.SETCONTROL 1, LABEL, \"%c% C is %f% F\", 5, 5, 200, 20\n" +
                   lines.second +
                   "GUI.SETCONTROL 2, LABEL, skipped, 5, 30, 200, 20\n"
                   "$LABELSET skip\n"
                   "GUI.SETCONTROL 3, LABEL, after, 5, 55, 200, 20\n"
                   "end sub\n");
    home.Write("events", "key x\n+40 dump d.json\nend\n");
    const ProgramResult result = RunProgram(
        "zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}, {"ZRN_EXTENSIONS", extensions}});
    EXPECT_EQ(result.status, 0) << result.errors;
    return home.Read("d.json").value_or("");
}

TEST(ExtensionProgram, DumpShowsVariablesAndTimers) {
    TempHome home;
    const std::string dump = RunHome(home, kExtensionLines, "on");
    EXPECT_NE(dump.find("\"modal\": 0, \"timer\": 18},"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"text\": \"100 C is 212 F\""), std::string::npos);
    EXPECT_EQ(dump.find("\"text\": \"skipped\""), std::string::npos);
    EXPECT_NE(dump.find("\"text\": \"after\""), std::string::npos);
    EXPECT_NE(dump.find("\"variables\": {\n  \"C\": \"100\",\n  \"F\": \"212\"\n}\n}"),
              std::string::npos);
}

TEST(ExtensionProgram, SwitchedOffTheSameHomeRunsAs094) {
    TempHome off, original;
    const std::string switchedOff = RunHome(off, kExtensionLines, "off");
    const std::string asIn094 = RunHome(original, kCommentLines, "on");
    // The homes differ only in their paths.
    const auto withoutHome = [](std::string dump) {
        const size_t at = dump.find("\"home\": ");
        return dump.erase(at, dump.find(',', at) - at);
    };
    EXPECT_EQ(withoutHome(switchedOff), withoutHome(asIn094));
    EXPECT_NE(asIn094.find("\"text\": \"%c% C is %f% F\""), std::string::npos);
    EXPECT_NE(asIn094.find("\"text\": \"skipped\""), std::string::npos);
    EXPECT_NE(asIn094.find("\"timer\": 0}"), std::string::npos);
    EXPECT_NE(asIn094.find("\"variables\": {}"), std::string::npos);
}

// The demo's converter, started from the task manager beside the demo's
// own windows: a first press gives it the focus, the second converts.
TEST(ExtensionProgram, TheDemosConverterConverts) {
    TempHome home;
    ASSERT_EQ(CopyDirectoryTree(ZRN_SOURCE_DIR "/demo", home.path(),
                                {kHomeOutputs.begin(), kHomeOutputs.end()}),
              "");
    home.Write("events",
               "key Enter\nkey F10\n+4 key r\ntype converter.zsf\nkey Enter\n"
               "+10 click 232 219\nclick 232 219\ndump d.json\nend\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string dump = home.Read("d.json").value_or("");
    EXPECT_NE(dump.find("\"text\": \"100 C is 212.0 F.\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"file\": \"SCRIPTS\\\\CONVERTER.ZSF\""), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
