// SPDX-License-Identifier: MIT
// File services: path resolution, text lines, records, file numbers, deletion.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/host/Files.h"
#include "platform/host/LineReader.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// Runs the file calls against real files and compares the outcome with what is on disk. The tests
// lay out files with home->Write, act on them by relative names that mix cases and separators,
// then look with home->Read, home->Exists or std::filesystem. Numbered files go from FreeFile
// through OpenFile in one of three modes to line or record calls and CloseFile; written contents
// are read back after closing, because closing can still fail. Relative names and paths built from
// home->path() have to mean the same directory, or the checks would look in the wrong place.
class FilesTest : public HeadlessTest {};

// Each component is matched on its own against the directory found so far, and the result carries
// the spelling on disk with "/" between components. From the first component that matches nothing,
// the caller's letters stay, so "scripts\\Shell\\New.Zsf" becomes "Scripts/Shell/New.Zsf".
TEST_F(FilesTest, PathsMatchEveryComponentRegardlessOfCase) {
    home->Write("Scripts/Shell/AutoRun.ZSF", "x");
    EXPECT_EQ(ResolvePath("scripts\\shell\\autorun.zsf"), "Scripts/Shell/AutoRun.ZSF");
    EXPECT_EQ(ResolvePath("SCRIPTS/SHELL\\AUTORUN.zsf"), "Scripts/Shell/AutoRun.ZSF");
    EXPECT_EQ(ReadWholeFile("scripts\\SHELL\\autorun.zsf"), "x");
    // New names keep their letters as written, below the directories that exist.
    EXPECT_EQ(ResolvePath("scripts\\Shell\\New.Zsf"), "Scripts/Shell/New.Zsf");
    EXPECT_EQ(ResolvePath("Missing\\Dir\\File"), "Missing/Dir/File");
    ASSERT_TRUE(WriteWholeFile("SCRIPTS\\Made.TXT", "y"));
    // The new file has to land in the existing Scripts directory; creating a second one named
    // SCRIPTS would split the tree in two for exact lookups.
    EXPECT_TRUE(home->Exists("Scripts/Made.TXT"));
}

// Both directories exist side by side, which takes a file system that tells cases apart. The exact
// rule holds per component: in the second lookup "cache" matches exactly, and only then is "A.TMP"
// matched regardless of case.
TEST_F(FilesTest, AnExactMatchWinsOverOneOfAnotherCase) {
    home->Write("cache/a.tmp", "lower");
    home->Write("CACHE/a.tmp", "upper");
    EXPECT_EQ(ResolvePath("CACHE\\a.tmp"), "CACHE/a.tmp");
    EXPECT_EQ(ResolvePath("cache\\A.TMP"), "cache/a.tmp");
}

TEST_F(FilesTest, ReadFileStartIsBoundedAndFindsNamesOfAnyCase) {
    home->Write("Icons/Big.icn", std::string(5000, 'x'));
    home->Write("icons/small.icn", "abc");
    // "ICONS" fits both Icons and icons by letters, yet only Icons holds Big.icn, so the lookup
    // has to end up in the right one of the two. The limit then cuts 5000 bytes to 529.
    EXPECT_EQ(ReadFileStart("ICONS\\BIG.ICN", 529), std::string(529, 'x'));
    EXPECT_EQ(ReadFileStart("Icons/Big.icn", 10), std::string(10, 'x'));
    // A file shorter than the limit gives just its 3 bytes, without padding and without counting
    // as a failure.
    EXPECT_EQ(ReadFileStart("icons\\small.icn", 529), "abc");
    EXPECT_FALSE(ReadFileStart("icons", 10));  // a directory
    EXPECT_FALSE(ReadFileStart("icons\\none.icn", 10));
    EXPECT_FALSE(ReadFileStart("", 10));
}

TEST_F(FilesTest, LinesAreWrittenWithCrLfAndReadWithAnyEnd) {
    const int out = FreeFile();
    ASSERT_TRUE(OpenFile(out, "lines.txt", FileMode::Output));
    ASSERT_TRUE(WriteLine(out, "one"));
    ASSERT_TRUE(WriteLine(out, ""));
    ASSERT_TRUE(WriteLine(out, "three\ttab"));
    CloseFile(out);
    EXPECT_EQ(home->Read("lines.txt"), "one\r\n\r\nthree\ttab\r\n");

    // The text holds all three line ends and a last line with none. CR LF has to count as one end,
    // or an empty line would appear between "crlf" and "lf".
    home->Write("mixed.txt", "crlf\r\nlf\nonly cr\rlast");
    const int in = FreeFile();
    ASSERT_TRUE(OpenFile(in, "MIXED.TXT", FileMode::Input));
    std::vector<std::string> lines;
    while (!AtEndOfFile(in)) lines.push_back(ReadLine(in).value_or("<none>"));
    EXPECT_EQ(lines, (std::vector<std::string>{"crlf", "lf", "only cr", "last"}));
    // Past the end ReadLine gives nullopt rather than an empty string, since an empty line is
    // valid content, as the second line written above shows.
    EXPECT_EQ(ReadLine(in), std::nullopt);
    // The length counts bytes on disk with the line ends: 6 + 3 + 8 + 4 = 21. Once the number is
    // closed it is -1, which keeps it apart from an empty file's 0.
    EXPECT_EQ(FileLength(in), 21);
    CloseFile(in);
    EXPECT_EQ(FileLength(in), -1);
}

// A backend tells a running script from a shell that only polls by this
// count: every line read moves it, however it is read, and it never goes back.
TEST_F(FilesTest, EveryLineReadCountsAsFileWork) {
    home->Write("script.zsf", "one\r\ntwo\r\nthree\r\n");
    const int number = FreeFile();
    ASSERT_TRUE(OpenFile(number, "script.zsf", FileMode::Input));
    // Reads through the LineReader directly instead of ReadLine, so the count has to be kept at or
    // below NextLine.
    LineReader* lines = LinesOf(number);
    ASSERT_NE(lines, nullptr);
    std::string_view line;
    uint64_t before = FileOperations();
    for (int read = 0; read < 3; ++read) {
        ASSERT_TRUE(lines->NextLine(line));
        const uint64_t after = FileOperations();
        // Strictly greater after each line: the script is only 17 bytes, so a count moved just by
        // reads from disk could stand still while lines are still being handed out.
        EXPECT_GT(after, before) << "line " << read + 1;
        before = after;
    }
    CloseFile(number);
    // Closing may or may not count as work; the count must merely not drop, for instance by being
    // kept per open file.
    EXPECT_GE(FileOperations(), before);
}

TEST_F(FilesTest, OutputEmptiesInputNeedsAFile) {
    home->Write("old.txt", "old contents");
    home->Write("dir/inside.txt", "x");
    // The same number serves all three opens, so a refused open must leave it free.
    const int number = FreeFile();
    EXPECT_FALSE(OpenFile(number, "missing.txt", FileMode::Input));
    EXPECT_FALSE(OpenFile(number, "dir", FileMode::Input));
    ASSERT_TRUE(OpenFile(number, "old.txt", FileMode::Output));
    CloseFile(number);
    // Opening for Output and closing without a write is enough to empty the file; the old contents
    // are not kept for lack of new ones.
    EXPECT_EQ(home->Read("old.txt"), "");
}

TEST_F(FilesTest, RecordsOfFourteenBytesAtARunningPosition) {
    // The bytes 0, 10 and 255 are there because a path that treats records as text could stop at
    // the first or alter the others.
    const uint8_t first[kRecordBytes] = {'A', 'B', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255};
    const uint8_t second[kRecordBytes] = {'z', 'z', 'z', 'z', 'z', 'z', 'z',
                                          'z', 'z', 'z', 'z', 'z', 'z', 'z'};
    ASSERT_TRUE(MakeDirectory("cache"));
    int number = FreeFile();
    ASSERT_TRUE(OpenFile(number, "CACHE\\dat1_01.tmp", FileMode::Random)) << "created when missing";
    ASSERT_TRUE(PutRecord(number, first));
    ASSERT_TRUE(PutRecord(number, second));
    EXPECT_EQ(FileLength(number), 28);
    CloseFile(number);

    // Opening again never empties; reading starts at the first record.
    ASSERT_TRUE(OpenFile(number, "cache\\dat1_01.tmp", FileMode::Random));
    uint8_t record[kRecordBytes];
    ASSERT_TRUE(GetRecord(number, record));
    EXPECT_EQ(std::vector<uint8_t>(record, record + kRecordBytes),
              std::vector<uint8_t>(first, first + kRecordBytes));
    // Reads and writes share one position. The read above moved it to byte 14, so this write
    // covers bytes 14 to 27 and the length stays 28.
    ASSERT_TRUE(PutRecord(number, first));  // overwrites the second in place
    EXPECT_FALSE(GetRecord(number, record)) << "past the end";
    // The buffer held 'A' from the earlier read, so a 0 here means the failed read cleared it
    // instead of leaving an old record to be taken for a new one.
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(FileLength(number), 28);
    CloseFile(number);
    EXPECT_EQ(home->Read("cache/dat1_01.tmp"),
              std::string(reinterpret_cast<const char*>(first), kRecordBytes) +
                  std::string(reinterpret_cast<const char*>(first), kRecordBytes));
}

// Records written in place over a file being read: the reader's next block
// holds them, however fresh the bytes it read ahead are.
TEST_F(FilesTest, ALineFileWrittenInPlaceByTheShellGivesTheNewBytesFromTheNextBlock) {
    constexpr size_t kBlock = LineReader::kBlockBytes;
    std::string text;
    while (text.size() < 3 * kBlock) text += std::string(12, 'a') + "\r\n";  // 14 bytes a line
    home->Write("lines.txt", text);
    const int reader = FreeFile();
    ASSERT_TRUE(OpenFile(reader, "lines.txt", FileMode::Input));
    // Reading one line makes the reader fetch its first block, which fixes those bytes before the
    // other number writes over them.
    EXPECT_EQ(ReadLine(reader), std::string(12, 'a'));
    const int writer = FreeFile();
    ASSERT_TRUE(OpenFile(writer, "LINES.TXT", FileMode::Random));
    uint8_t record[kRecordBytes];
    std::memcpy(record, "bbbbbbbbbbbb\r\n", kRecordBytes);
    // A record is as long as a line, 14 bytes, so each write replaces exactly one line and the
    // line ends stay in place. The writes cover at least the first two blocks.
    for (size_t at = 0; at < 2 * kBlock; at += kRecordBytes) ASSERT_TRUE(PutRecord(writer, record));
    CloseFile(writer);
    // The first block was read before the write; the second one after it.
    const size_t linesInFirstBlock = kBlock / 14;
    for (size_t line = 1; line < linesInFirstBlock; ++line)
        ASSERT_EQ(ReadLine(reader), std::string(12, 'a')) << line;
    // Its result goes unchecked because it can mix old and new bytes: in the 4096 example, 8 from
    // the first block and 6 from the second.
    ReadLine(reader);  // the line the block's end cuts
    EXPECT_EQ(ReadLine(reader), std::string(12, 'b'));
    CloseFile(reader);
}

// Record calls are refused by the mode the file was opened in, even though its 20 bytes would hold
// a whole record.
TEST_F(FilesTest, RecordsNeedADirectAccessFile) {
    home->Write("text.txt", std::string(20, 'x'));
    const int number = FreeFile();
    ASSERT_TRUE(OpenFile(number, "text.txt", FileMode::Input));
    uint8_t record[kRecordBytes];
    EXPECT_FALSE(GetRecord(number, record));
    EXPECT_FALSE(PutRecord(number, record));
}

TEST_F(FilesTest, FreeFileGivesTheLowestUnusedNumber) {
    home->Write("a.txt", "a");
    EXPECT_EQ(FreeFile(), 1);
    ASSERT_TRUE(OpenFile(1, "a.txt", FileMode::Input));
    EXPECT_FALSE(OpenFile(1, "a.txt", FileMode::Input)) << "a number in use";
    // One file may be open under two numbers at once; only the number has to be unused.
    ASSERT_TRUE(OpenFile(2, "a.txt", FileMode::Input));
    EXPECT_EQ(FreeFile(), 3);
    CloseFile(1);
    EXPECT_EQ(FreeFile(), 1);
    CloseFile(7);  // not open: ignored
    EXPECT_FALSE(OpenFile(0, "a.txt", FileMode::Input));
    EXPECT_FALSE(OpenFile(kMaxFileNumber + 1, "a.txt", FileMode::Input));
    // Fills the gaps rather than opening every number, since 2 is still open from above and
    // opening it again would fail.
    for (int n = 1; n <= kMaxFileNumber; ++n)
        if (!IsOpen(n)) {
            ASSERT_TRUE(OpenFile(n, "a.txt", FileMode::Input));
        }
    // 0 stands for no number left. OpenFile refuses 0, so a caller that passes the result straight
    // on gets a failed open and not somebody else's file.
    EXPECT_EQ(FreeFile(), 0) << "all numbers taken";
    CloseAllFiles();
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(FilesTest, DeleteByPatternRegardlessOfCase) {
    home->Write("Cache/DAT1_01.TMP", "");
    home->Write("Cache/dat2_02.tmp", "");
    home->Write("Cache/run.dat", "keep");
    home->Write("Cache/sub.tmp/inner", "directories stay");
    home->Write("other.tmp", "other directories stay");
    // True means at least one file was deleted. The pattern applies to the names in that one
    // directory: sub.tmp matches it but is a directory, and other.tmp lies a level above.
    EXPECT_TRUE(DeleteFiles("cache\\*.tmp"));
    EXPECT_FALSE(home->Exists("Cache/DAT1_01.TMP"));
    EXPECT_FALSE(home->Exists("Cache/dat2_02.tmp"));
    EXPECT_TRUE(home->Exists("Cache/run.dat"));
    EXPECT_TRUE(home->Exists("Cache/sub.tmp/inner"));
    EXPECT_TRUE(home->Exists("other.tmp"));
    // sub.tmp still fits the pattern, so this also shows that a directory passed over does not
    // count as a deletion.
    EXPECT_FALSE(DeleteFiles("cache\\*.tmp")) << "nothing left to match";

    home->Write("q/ab.txt", "");
    home->Write("q/abc.txt", "");
    home->Write("q/b.txt", "");
    // "?" stands for exactly one character, so ab.txt goes while abc.txt stays.
    EXPECT_TRUE(DeleteFiles("Q/A?.TXT"));
    EXPECT_FALSE(home->Exists("q/ab.txt"));
    EXPECT_TRUE(home->Exists("q/abc.txt"));
    // "*" may also stand for nothing, and it runs across the dot: in abc.txt the first takes "ab"
    // and the second ".txt".
    EXPECT_TRUE(DeleteFiles("q\\*C*"));
    EXPECT_FALSE(home->Exists("q/abc.txt"));
    EXPECT_TRUE(home->Exists("q/b.txt"));
    EXPECT_TRUE(DeleteFiles("q\\b.txt"));
    EXPECT_FALSE(DeleteFiles("nowhere\\*.*"));
}

// The host directory is taken as it stands: a "\\" in it is part of a name.
TEST_F(FilesTest, PathsBelowAHostDirectoryConvertOnlyTheirOwnPart) {
    const std::string base = home->path() + "/Back\\Slash";
    home->Write("Back\\Slash/Cache/DAT1_01.TMP", "");
    home->Write("Back\\Slash/Cache/keep.dat", "");
    // This is the directory a converted base would lead to. Its dat1_02.tmp fits the pattern used
    // below, so its survival proves the base was left alone.
    home->Write("Back/Slash/Cache/dat1_02.tmp", "another directory");
    EXPECT_EQ(ResolvePathUnder(base, "cache\\dat1_01.tmp"), base + "/Cache/DAT1_01.TMP");
    EXPECT_TRUE(DeleteFilesUnder(base, "cache\\dat1_0?.tmp"));
    EXPECT_FALSE(home->Exists("Back\\Slash/Cache/DAT1_01.TMP"));
    EXPECT_TRUE(home->Exists("Back\\Slash/Cache/keep.dat"));
    EXPECT_TRUE(home->Exists("Back/Slash/Cache/dat1_02.tmp"));
    EXPECT_FALSE(DeleteFilesUnder(base, "cache\\*.tmp")) << "nothing left to match";
    // No directory: the current one.
    home->Write("cache/x.tmp", "");
    EXPECT_TRUE(DeleteFilesUnder("", "CACHE\\X.TMP"));
}

// A name holding code 0 names no file, whatever stands before the 0.
TEST_F(FilesTest, ANameWithCodeZeroNamesNoFile) {
    home->Write("scripts/a", "here");
    // The explicit length keeps the 0 inside the string. Built from the bare literal, the name
    // would end at "scripts\\a", an existing file, and the calls below would rightly succeed.
    const std::string name("scripts\\a\0zzz", 14);
    for (FileMode mode : {FileMode::Input, FileMode::Output, FileMode::Random}) {
        EXPECT_FALSE(OpenFile(1, name, mode));
        EXPECT_FALSE(IsOpen(1));
    }
    EXPECT_FALSE(ReadFileStart(name, 10));
    EXPECT_FALSE(ReadWholeFile(name));
    EXPECT_FALSE(WriteWholeFile(name, "x"));
    EXPECT_FALSE(DeleteFiles(name));
    // Cut at the 0, this pattern would be "scripts\\*" and would delete the file a, which the last
    // check expects to find intact.
    EXPECT_FALSE(DeleteFiles(std::string("scripts\\*\0", 10)));
    EXPECT_FALSE(MakeDirectory(std::string("new\0dir", 7)));
    EXPECT_FALSE(home->Exists("new"));
    EXPECT_EQ(home->Read("scripts/a"), "here");
}

TEST_F(FilesTest, DeletingTakesLinksAndFifosButNeverWhatALinkPointsTo) {
    home->Write("target.txt", "kept");
    home->Write("dir/inner", "kept");
    fs::create_directory(home->path() + "/cache");
    ASSERT_EQ(mkfifo((home->path() + "/cache/a.tmp").c_str(), 0666), 0);
    fs::create_symlink(home->path() + "/target.txt", home->path() + "/cache/b.tmp");
    fs::create_symlink("/dev/zero", home->path() + "/cache/c.tmp");
    fs::create_symlink(home->path() + "/dir", home->path() + "/cache/d.tmp");
    fs::create_symlink(home->path() + "/missing", home->path() + "/cache/e.tmp");
    // The entry itself is what gets removed, whatever its link leads to: a file, a device, a
    // directory or nothing. A link to a directory goes, although a real directory stays.
    EXPECT_TRUE(DeleteFiles("cache\\*.tmp"));
    // An iterator over an empty directory equals the default-made end iterator, so this says that
    // nothing is left in cache.
    EXPECT_EQ(fs::directory_iterator(home->path() + "/cache"), fs::directory_iterator());
    EXPECT_EQ(home->Read("target.txt"), "kept");
    EXPECT_EQ(home->Read("dir/inner"), "kept");
}

// Nothing is left half-written: the name keeps what it held before.
TEST_F(FilesTest, AnOutputFileThatFailsLeavesTheOldOneAsItWas) {
    struct FaultCase {
        const char* name;
        WriteFaults faults;
    };
    const FaultCase cases[] = {
        {"no new file can be made", CreateFails()},
        {"a full disk", DiskHolds(0)},
        {"room for a few bytes", DiskHolds(5)},
        {"full while the lines are written", DiskHolds(9000)},
        {"closing fails", CloseFails()},
    };
    // With its CR LF each line takes 1002 bytes, so a disk of 9000 holds eight lines (8016 bytes)
    // and runs out within the ninth.
    const std::string line(1000, 'x');
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        home->Write("dir/old.txt", "old contents");
        SimulateWriteFaults(c.faults);
        const int number = FreeFile();
        // Some faults may already show at the open, others only later; either way the old file has
        // to survive.
        if (OpenFile(number, "dir\\old.txt", FileMode::Output)) {
            // The results of the writes are ignored on purpose: whichever line failed, CloseFile
            // has to report it, so checking the close is enough for a caller.
            for (int n = 0; n < 20; ++n) WriteLine(number, line);
            EXPECT_FALSE(CloseFile(number));
        }
        // Ends the fault before the checks, and before the next round writes old.txt afresh.
        SimulateWriteFaults({});
        EXPECT_EQ(home->Read("dir/old.txt"), "old contents");
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(home->path() + "/dir"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"old.txt"}) << "a new file was left behind";
    }
    // Given the room, the same lines replace the old file whole.
    SimulateWriteFaults(DiskHolds(20 * 1002));
    const int number = FreeFile();
    ASSERT_TRUE(OpenFile(number, "dir\\old.txt", FileMode::Output));
    for (int n = 0; n < 20; ++n) ASSERT_TRUE(WriteLine(number, line));
    EXPECT_TRUE(CloseFile(number));
    // The disk was given exactly 20 * 1002 = 20040 bytes, so the write must not need a single byte
    // more than the contents.
    EXPECT_EQ(home->Read("dir/old.txt")->size(), 20u * 1002u);
}

TEST_F(FilesTest, NoModeOpensAFifoOrADeviceNorWritesThroughALink) {
    alarm(60);  // a FIFO opened by mistake would block for ever
    const std::string at = home->path() + "/";
    home->Write("outside.txt", "outside");
    home->Write("dir/inner", "");
    ASSERT_EQ(mkfifo((at + "pipe").c_str(), 0666), 0);
    fs::create_symlink("/dev/null", at + "null");
    fs::create_symlink(at + "outside.txt", at + "link");
    fs::create_symlink(at + "missing.txt", at + "dangling");
    const int number = FreeFile();
    for (const char* name : {"pipe", "null", "dir"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(OpenFile(number, name, FileMode::Input));
        EXPECT_FALSE(OpenFile(number, name, FileMode::Random));
    }
    // "null" is missing here because it is a link, and Output replaces a link instead of opening
    // what it leads to, as the loop further down shows.
    EXPECT_FALSE(OpenFile(number, "pipe", FileMode::Output));
    EXPECT_FALSE(OpenFile(number, "dir", FileMode::Output));
    // A direct-access file is written in place, so a link is refused, even
    // one to nothing, which would create its target.
    EXPECT_FALSE(OpenFile(number, "link", FileMode::Random));
    EXPECT_FALSE(OpenFile(number, "dangling", FileMode::Random));
    EXPECT_FALSE(fs::exists(at + "missing.txt"));
    // Reading through a link is harmless.
    ASSERT_TRUE(OpenFile(number, "link", FileMode::Input));
    EXPECT_EQ(ReadLine(number), "outside");
    CloseFile(number);
    // Writing replaces the link itself.
    for (const char* name : {"null", "link", "dangling"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenFile(number, name, FileMode::Output));
        ASSERT_TRUE(WriteLine(number, "new"));
        ASSERT_TRUE(CloseFile(number));
        EXPECT_FALSE(fs::is_symlink(at + name));
        EXPECT_EQ(home->Read(name), "new\r\n");
    }
    EXPECT_EQ(home->Read("outside.txt"), "outside");
    EXPECT_FALSE(fs::exists(at + "missing.txt"));
    EXPECT_EQ(fs::status(at + "pipe").type(), fs::file_type::fifo);
    // Cancels the timer; left running, its signal would end the whole test process during some
    // later test.
    alarm(0);
}

// Whole files as Output files are written: a link replaced, never followed;
// a FIFO, a device or a directory left alone; a failed write loses nothing.
TEST_F(FilesTest, AWholeFileTakesTheNameOnlyWhenWrittenWhole) {
    const std::string at = home->path() + "/";
    home->Write("outside.txt", "outside");
    home->Write("dir/inner", "");
    ASSERT_EQ(mkfifo((at + "pipe").c_str(), 0666), 0);
    // A reader, so that a mistaken open for writing does not wait for one.
    const int reader = open((at + "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_symlink(at + "outside.txt", at + "link");
    EXPECT_FALSE(ReadWholeFile("pipe"));
    for (const char* name : {"pipe", "dir"}) EXPECT_FALSE(WriteWholeFile(name, "x")) << name;
    EXPECT_FALSE(WriteWholeFile("/dev/null", "x"));
    // Replacing by name could turn the device into an ordinary file if the process had the rights,
    // so its type is checked as well as the refusal.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    ASSERT_TRUE(WriteWholeFile("link", "new"));
    EXPECT_FALSE(fs::is_symlink(at + "link"));
    EXPECT_EQ(home->Read("link"), "new");
    EXPECT_EQ(home->Read("outside.txt"), "outside");
    // The 8 bytes of "replaced" do not fit in 3, so the second fault strikes partway through the
    // contents.
    for (const WriteFaults& faults : {CreateFails(), DiskHolds(3), CloseFails()}) {
        SimulateWriteFaults(faults);
        EXPECT_FALSE(WriteWholeFile("outside.txt", "replaced"));
        SimulateWriteFaults({});
        EXPECT_EQ(home->Read("outside.txt"), "outside");
    }
    char byte;
    // 0 is the end of the stream: no bytes waiting and no writer holding the FIFO open. A stray
    // byte would give 1, a writer still open -1.
    EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing was written to the FIFO";
    close(reader);
    EXPECT_EQ(fs::status(at + "pipe").type(), fs::file_type::fifo);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(at))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before comparing. The exact list
    // also catches a temporary file left by a failed write.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dir", "link", "outside.txt", "pipe"}));
}

TEST_F(FilesTest, MakeDirectoryFailsWhenItExists) {
    EXPECT_TRUE(MakeDirectory("cache"));
    // An existing directory is found regardless of case, so no twin differing only in letters is
    // made.
    EXPECT_FALSE(MakeDirectory("CACHE"));
    EXPECT_TRUE(home->Exists("cache"));
    const auto current = CurrentDirectory();
    ASSERT_TRUE(current.has_value());
    // The current directory ends in "/" only when it is the root, so a caller can tell whether a
    // separator is needed before adding a name.
    EXPECT_EQ(current->back() == '/', *current == "/");
}

}  // namespace
}  // namespace zrn::test
