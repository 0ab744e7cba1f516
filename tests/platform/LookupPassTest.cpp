// SPDX-License-Identifier: MIT
// Directory listings kept for one lookup pass: true through the system's own changes, fresh after a
// poll.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/host/DirectoryListings.h"
#include "platform/host/Files.h"
#include "platform/host/Process.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

class LookupPassTest : public HeadlessTest {
protected:
    // Nothing reads this member; it is constructed before SetUp and lives until the fixture is
    // destroyed, so it spans the whole test body.
    const LookupPasses passes;
};

TEST_F(LookupPassTest, WhatTheSystemMakesRenamesAndDeletesIsMatchedInTheSamePass) {
    home->Write("dir/other.txt", "x");
    const uint64_t before = DirectoryListings();
    // A last part that matches nothing keeps its spelling, while the backslash becomes a slash.
    // This lookup also lists the directory before the files below exist, so later matches depend
    // on that listing being kept up to date.
    EXPECT_EQ(ResolvePath("dir\\MADE.TXT"), "dir/MADE.TXT") << "not there yet";
    // An Output file: a new file renamed over the name.
    ASSERT_TRUE(OpenFile(1, "dir\\Made.Txt", FileMode::Output));
    ASSERT_TRUE(WriteLine(1, "made"));
    ASSERT_TRUE(CloseFile(1));
    EXPECT_EQ(ResolvePath("DIR\\made.TXT"), "dir/Made.Txt");
    // A record file made where none was.
    ASSERT_TRUE(OpenFile(2, "dir\\Rec.Dat", FileMode::Random));
    ASSERT_TRUE(CloseFile(2));
    EXPECT_EQ(ResolvePath("dir\\REC.DAT"), "dir/Rec.Dat");
    ASSERT_TRUE(MakeDirectory("dir\\Sub"));
    // Sub is matched whatever its case; the x inside it matches nothing and stays as written.
    EXPECT_EQ(ResolvePath("dir\\SUB\\x"), "dir/Sub/x");
    ASSERT_TRUE(WriteWholeFile("dir\\Whole.Txt", "w"));
    EXPECT_EQ(ReadWholeFile("dir\\WHOLE.TXT"), "w");
    ASSERT_TRUE(DeleteFiles("dir\\MADE.TXT"));
    EXPECT_EQ(ResolvePath("dir\\made.txt"), "dir/made.txt") << "gone: the name as written";
    EXPECT_FALSE(OpenFile(3, "dir\\MADE.TXT", FileMode::Input));
    EXPECT_TRUE(fs::exists(home->path() + "/dir/Sub")) << "a directory is never deleted";
    // ".", "dir" and "dir/Sub", each listed once in the pass.
    EXPECT_EQ(DirectoryListings() - before, 3u);
}

TEST_F(LookupPassTest, OneDirectoryByTwoNamesIsKeptTrueUnderBoth) {
    fs::create_directory(home->path() + "/real");
    fs::create_directory_symlink("real", home->path() + "/alias");
    const std::string absolute = *CurrentDirectory() + "/real";
    // Both names are looked up before the file exists, so each has been seen without it. The write
    // below goes through a third spelling, "real", and must show under these two as well.
    EXPECT_EQ(ResolvePath("alias\\NEW.TXT"), "alias/NEW.TXT");
    EXPECT_EQ(ResolvePathUnder(absolute, "NEW.TXT"), absolute + "/NEW.TXT");
    ASSERT_TRUE(WriteWholeFile("real\\New.txt", "n"));
    EXPECT_EQ(ResolvePath("alias\\new.TXT"), "alias/New.txt");
    EXPECT_EQ(ResolvePathUnder(absolute, "NEW.TXT"), absolute + "/New.txt");
    // Deleting through the absolute name must also remove the entry seen through the link.
    ASSERT_TRUE(DeleteFilesUnder(absolute, "new.txt"));
    EXPECT_EQ(ResolvePath("alias\\new.TXT"), "alias/new.TXT");
}

TEST_F(LookupPassTest, WhatOthersMakeIsFoundAfterThePollOrTheProgramThatMadeIt) {
    // This lookup sees the directory without the file. The write that follows goes through the
    // test's home, not the system's own file calls, so it takes a poll to notice it.
    EXPECT_EQ(ResolvePath("late.txt"), "late.txt");
    home->Write("LATE.TXT", "from another program");
    platform->ReadKey();  // the next event
    EXPECT_EQ(ResolvePath("late.txt"), "LATE.TXT");
    EXPECT_EQ(ResolvePath("run.txt"), "run.txt");
    // No ReadKey comes between this and the next lookup: running a program must by itself make the
    // listing fresh.
    ASSERT_EQ(RunCommandLine("echo x > RUN.TXT").status, 0);
    EXPECT_EQ(ResolvePath("run.txt"), "RUN.TXT");
}

TEST_F(LookupPassTest, AFileFoundToOpenIsReadAsItIsWhenOpened) {
    home->Write("f.txt", "old\r\n");
    EXPECT_TRUE(FileOpensForReading("F.TXT"));
    ASSERT_TRUE(OpenFile(1, "F.TXT", FileMode::Input));
    EXPECT_EQ(ReadLine(1), "old");
    CloseFile(1);
    // Written anew between the check and the open: the new bytes are read.
    EXPECT_TRUE(FileOpensForReading("f.txt"));
    // Whatever the successful check left behind must not be used for the open after this write, or
    // ReadLine would still give "old".
    ASSERT_TRUE(WriteWholeFile("f.txt", "new\r\n"));
    ASSERT_TRUE(OpenFile(1, "f.txt", FileMode::Input));
    EXPECT_EQ(ReadLine(1), "new");
    CloseFile(1);
    EXPECT_FALSE(FileOpensForReading("missing.txt"));
    fs::create_directory(home->path() + "/folder");
    EXPECT_FALSE(FileOpensForReading("folder")) << "only a regular file";
}

TEST_F(LookupPassTest, RecordFilesThatMustBeThereAreNeverMade) {
    EXPECT_FALSE(OpenFile(1, "none.dat", FileMode::RandomExisting));
    // The refused open must leave no empty file behind.
    EXPECT_FALSE(home->Exists("none.dat"));
    home->Write("there.dat", std::string(14, 'r'));
    platform->ReadKey();  // made by another program: seen from the next event on
    ASSERT_TRUE(OpenFile(1, "THERE.DAT", FileMode::RandomExisting));
    uint8_t record[kRecordBytes];
    EXPECT_TRUE(GetRecord(1, record));
    // The first byte is still the one written above, so opening kept the existing contents.
    EXPECT_EQ(record[0], 'r');
    CloseFile(1);
    fs::create_symlink("there.dat", home->path() + "/link.dat");
    // Without this poll the open could fail merely because link.dat was not yet known, and the
    // test would not show that links are refused.
    platform->ReadKey();
    EXPECT_FALSE(OpenFile(1, "link.dat", FileMode::RandomExisting)) << "a link is refused";
}

}  // namespace
}  // namespace zrn::test
