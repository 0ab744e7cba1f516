// SPDX-License-Identifier: MIT
// The launcher's command line, and the copy that makes a home from the demo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "launcher/Homes.h"
#include "launcher/Installation.h"
#include "launcher/Options.h"
#include "platform/host/DirectoryTree.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// One row of the table below. What directoryOrError holds depends on action: the whole directory
// for NewHome, a fragment of the message for BadUsage. For the other actions it stays empty and is
// not compared.
struct ArgumentsCase {
    std::vector<std::string> arguments;
    LauncherAction action;
    std::string directoryOrError;  // NewHome's directory, or a piece of the error
};

// Each row goes through ReadLauncherArguments by itself. Two rows are easily misread: "--new-home"
// takes the next argument as its directory even when that begins with a dash, as "-odd" does, and
// a lone "-" counts as a word, not an option.
TEST(LauncherOptions, EachCommandLineAsksForOneAction) {
    const ArgumentsCase cases[] = {
        {{}, LauncherAction::Run, ""},
        // Words were always ignored, and still are when no option is given.
        {{"anything", "at all"}, LauncherAction::Run, ""},
        {{"-"}, LauncherAction::Run, ""},
        {{"--help"}, LauncherAction::Help, ""},
        {{"-h"}, LauncherAction::Help, ""},
        {{"--version"}, LauncherAction::Version, ""},
        {{"--own-home"}, LauncherAction::OwnHome, ""},
        {{"--new-home", "my home"}, LauncherAction::NewHome, "my home"},
        {{"--new-home=d"}, LauncherAction::NewHome, "d"},
        {{"--new-home", "-odd"}, LauncherAction::NewHome, "-odd"},
        {{"--new-home"}, LauncherAction::BadUsage, "needs a directory"},
        {{"--new-home="}, LauncherAction::BadUsage, "needs a directory"},
        {{"--hlep"}, LauncherAction::BadUsage, "unknown option '--hlep'"},
        {{"--help=x"}, LauncherAction::BadUsage, "takes no value"},
        {{"--help", "--version"}, LauncherAction::BadUsage, "one option at a time"},
        {{"--version", "extra"}, LauncherAction::BadUsage, "'extra' is not an option"},
        {{"word", "--own-home"}, LauncherAction::BadUsage, "'word' is not an option"},
    };
    for (const ArgumentsCase& c : cases) {
        std::string shown;
        // Brackets keep argument boundaries visible in a failure: {"anything", "at all"} shows as
        // [anything][at all].
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const LauncherRequest request = ReadLauncherArguments(c.arguments);
        EXPECT_EQ(request.action, c.action);
        if (c.action == LauncherAction::NewHome) {
            EXPECT_EQ(request.directory, c.directoryOrError);
        }
        // Only a fragment has to occur in the message, so the wording around it can change without
        // breaking the row.
        if (c.action == LauncherAction::BadUsage) {
            EXPECT_NE(request.error.find(c.directoryOrError), std::string::npos) << request.error;
        }
    }
}

TEST(LauncherOptions, ShellIsBesideTheLauncherOrInstalledUnderLibZarno) {
    TempHome tree;
    tree.Write("usr/bin/zarno", "");
    // Nothing exists under usr/lib here, so the installed path is returned without the program
    // being there.
    EXPECT_EQ(ShellProgramPath(tree.path() + "/usr/bin"), tree.path() + "/usr/lib/zarno/zrngui");
    EXPECT_EQ(DemoHomePath(tree.path() + "/usr/bin"), tree.path() + "/usr/share/zarno/demo");
    tree.Write("usr/bin/zrngui", "");
    // The same call now gives the other answer, because a zrngui beside the launcher comes before
    // the installed one.
    EXPECT_EQ(ShellProgramPath(tree.path() + "/usr/bin"), tree.path() + "/usr/bin/zrngui");
    // The parent of "/bin" is the root, and the result must not begin with a doubled slash. This
    // row reads the real /bin, so it relies on no zrngui being there.
    EXPECT_EQ(ShellProgramPath("/bin"), "/lib/zarno/zrngui");
}

// demo is the source of each copy and place the directory that receives it; place starts out
// empty, which several tests rely on.
class HomeCopy : public ::testing::Test {
protected:
    void SetUp() override {
        demo.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
        demo.Write("icons/a.icn", "icon");
        // Read-only at the source, so that the test of the copy's owner_write bit can tell a
        // changed mode from one carried over.
        chmod((demo.path() + "/icons/a.icn").c_str(), 0444);
    }
    TempHome demo;
    TempHome place;
};

TEST_F(HomeCopy, MakesTheMissingDirectoryWithItsParentsAndCopiesEveryFile) {
    // Three levels are missing here: a, a/b and a/b/home.
    const std::string to = place.path() + "/a/b/home";
    EXPECT_EQ(CopyDirectoryTree(demo.path(), to), "");
    EXPECT_EQ(place.Read("a/b/home/scripts/shell/autorun.zsf"), "sub script_load\r\nend sub\r\n");
    EXPECT_EQ(place.Read("a/b/home/icons/a.icn"), "icon");
    // The user's own copy, to edit, however the installed file was.
    const fs::perms perms = fs::status(to + "/icons/a.icn").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(InspectDirectory(to), DirectoryState::NotEmpty);
}

TEST_F(HomeCopy, FillsAnEmptyDirectoryButRefusesAnythingElse) {
    EXPECT_EQ(CopyDirectoryTree(demo.path(), place.path()), "");
    EXPECT_TRUE(place.Exists("icons/a.icn"));

    TempHome taken;
    taken.Write("notes.txt", "mine");
    EXPECT_NE(CopyDirectoryTree(demo.path(), taken.path()).find("is not empty"), std::string::npos);
    // No scripts directory means the refusal came before anything was copied, not halfway through.
    EXPECT_FALSE(taken.Exists("scripts"));
    EXPECT_EQ(taken.Read("notes.txt"), "mine");
    EXPECT_NE(CopyDirectoryTree(demo.path(), taken.path() + "/notes.txt").find("not a directory"),
              std::string::npos);
    // Here the source is what is missing, and the target x must not be made for it.
    EXPECT_NE(
        CopyDirectoryTree(taken.path() + "/none", place.path() + "/x").find("not a directory"),
        std::string::npos);
    EXPECT_FALSE(place.Exists("x"));
}

TEST_F(HomeCopy, AFailedCopyLeavesNothingItMade) {
    // A file that cannot be read however privileged the reader.
    fs::create_symlink("/proc/self/mem", demo.path() + "/scripts/unreadable.zsf");
    const std::string to = place.path() + "/new/home";
    EXPECT_NE(CopyDirectoryTree(demo.path(), to), "");
    // Looks at new, not new/home: the parent directory the copy had to make must go as well.
    EXPECT_FALSE(fs::exists(place.path() + "/new"));
    // This target existed before the copy, so only its contents are taken back.
    EXPECT_EQ(CopyDirectoryTree(demo.path(), place.path()).empty(), false);
    EXPECT_EQ(InspectDirectory(place.path()), DirectoryState::Empty) << "the empty target stays";
}

TEST_F(HomeCopy, LinkedDirectoriesArePassedOver) {
    // The link leads back to the demo's own root, so a copy that followed it would descend into
    // loop/loop/loop and so on.
    fs::create_directory_symlink(demo.path(), demo.path() + "/loop");
    EXPECT_EQ(CopyDirectoryTree(demo.path(), place.path() + "/h"), "");
    EXPECT_FALSE(fs::exists(place.path() + "/h/loop"));
    EXPECT_TRUE(place.Exists("h/icons/a.icn"));
}

TEST_F(HomeCopy, ANewHomeLeavesOutWhatARunWroteIntoTheDemo) {
    // One file in each of the three top-level directories that a new home must not receive.
    for (const char* output : {"cache/RUN.DAT", "captures/zarno-001.png", "data/store.dat"})
        demo.Write(output, "written by a run");
    demo.Write("scripts/data/kept.txt", "a folder of that name deeper down is the home's own");
    // MakeNewHome reports success as 0, unlike CopyDirectoryTree with its empty string. The
    // assertion stops the test here, since after a failed copy the absence checks below would pass
    // for the wrong reason.
    ASSERT_EQ(MakeNewHome(demo.path(), place.path() + "/h"), 0);
    for (const char* output : {"cache", "captures", "data"})
        EXPECT_FALSE(place.Exists(std::string("h/") + output)) << output;
    EXPECT_TRUE(place.Exists("h/scripts/data/kept.txt"));
    EXPECT_TRUE(place.Exists("h/icons/a.icn"));
}

}  // namespace
}  // namespace zrn::test
