// SPDX-License-Identifier: MIT
// Scripts run again from what was read before only where their bytes are
// the same: an edit between two events, whatever its size or time stamp, is
// run at the next one; lines that hold placeholders take their values anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/host/LineReader.h"
#include "script/Interpreter.h"
#include "script/ScriptCache.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// Adds to the slot 1 fixture an edit that leaves the file's size, modification time and inode as
// they were. A test can then ask whether the new bytes run although none of these three gives the
// change away.
class ScriptCacheTest : public SlotOneTest {
protected:
    // Writes the script over in place and puts its old time stamp back.
    void EditInPlace(const std::vector<std::string>& lines) const {
        const fs::path path = fs::path(home->path()) / "scripts" / "a.zsf";
        // All three values are taken before the write, so the script must already exist. The new
        // lines must add up to the same number of bytes as the old ones, or the size check below
        // fails.
        const fs::file_time_type stamp = fs::last_write_time(path);
        const auto size = fs::file_size(path);
        const auto inode = Inode(path);
        Script("a.zsf", lines);
        fs::last_write_time(path, stamp);
        // A failed ASSERT leaves only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(fs::last_write_time(path), stamp);
        ASSERT_EQ(fs::file_size(path), size);
        ASSERT_EQ(Inode(path), inode) << "written in place";
    }
    // Tells a file written over in place from a new file put under the same name. Gives 0 when
    // stat fails.
    static uint64_t Inode(const fs::path& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

// Long enough that lines lie in several blocks of a read.
std::vector<std::string> Filler(int count) {
    // Each line is 48 characters, 50 bytes with its CR LF, so 120 of them take 6000 bytes and push
    // what follows past a first block of 4096.
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("GUI.SETCONTROL 2, LABEL, filler line, 1, 2, 3, 4");
    return lines;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    // The first list is taken by value and extended, so calls can be nested and the caller's own
    // lists, such as the shared filler, stay unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ScriptCacheTest, AnEditOfTheSameSizeAndTimeStampRunsAtTheNextEvent) {
    const std::vector<std::string> tail = {"end sub"};
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        std::string title;
    };
    // 200 lines are 10000 bytes. With the 17 of the header line, the title statement of the second
    // case starts at byte 10017, in the third block of 4096.
    const std::vector<std::string> filler = Filler(200);
    const std::vector<Case> cases = {
        {"the first block",
         {"sub script_load", "GUI.SETWINDOW AAAA, 1, 2, 3, 4", "end sub"},
         {"sub script_load", "GUI.SETWINDOW BBBB, 1, 2, 3, 4", "end sub"},
         "BBBB"},
        {"a block far into the file",
         Join(Join({"sub script_load"}, filler), {"GUI.SETWINDOW AAAA, 1, 2, 3, 4", "end sub"}),
         Join(Join({"sub script_load"}, filler), {"GUI.SETWINDOW BBBB, 1, 2, 3, 4", "end sub"}),
         "BBBB"},
        {"a statement made a comment",
         {"sub script_load", "GUI.SETWINDOW AAAA", "GUI.SETWINDOW CCCC", "end sub"},
         {"sub script_load", "GUI.SETWINDOW AAAA", "'UI.SETWINDOW CCCC", "end sub"},
         "AAAA"},
        {"an end line moved up",
         {"sub script_load", "GUI.SETWINDOW AAAA", "rem    ", "GUI.SETWINDOW CCCC", "end sub"},
         {"sub script_load", "GUI.SETWINDOW AAAA", "end sub", "GUI.SETWINDOW CCCC", "end sub"},
         "AAAA"},
        {"a line given a placeholder",
         {"sub script_load", "GUI.SETWINDOW xguiverx", "end sub"},
         {"sub script_load", "GUI.SETWINDOW %guiver%", "end sub"},
         TrimRight(FixedWidth(kVersion, kTitleWidth))},
    };
    // In every case the old text would leave another title than the one expected, so a stale run
    // shows. Where the title should be AAAA, for example, the unedited script ends with CCCC.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script("a.zsf", c.before);
        RunSub("script_load", 1);
        RunSub("script_load", 1);  // now from what was read
        EditInPlace(c.after);
        RunSub("script_load", 1);
        EXPECT_EQ(Title(1), c.title);
    }
}

TEST_F(ScriptCacheTest, ScriptsShorterOrLongerAfterAnEditRunAsWritten) {
    Script("a.zsf",
           Join(Join({"sub script_load"}, Filler(150)), {"GUI.SETWINDOW Long", "end sub"}));
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Long");
    // The new file ends long before the old one did, so nothing of the old filler or its last
    // title may still run.
    Script("a.zsf", {"sub script_load", "GUI.SETWINDOW Short", "end sub"});
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Short");
    // The same first lines, then more: the sub's end is no longer where it was.
    Script("a.zsf", {"sub script_load", "GUI.SETWINDOW Short", "GUI.SETWINDOW Longer", "end sub"});
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Longer");
    // No line end after the last line: it is read whole, not from before.
    home->Write("scripts/a.zsf", "sub script_load\r\nGUI.SETWINDOW Last");
    RunSub("script_load", 1);
    // The old file is now a true prefix of the new one. A comparison that stopped at the old end
    // would find no difference and give the title "Last".
    home->Write("scripts/a.zsf", "sub script_load\r\nGUI.SETWINDOW Last one");
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Last one");
}

TEST_F(ScriptCacheTest, PlaceholdersTakeTheirValuesAtEveryRun) {
    Shell().extensions = true;
    Script("a.zsf", {"sub script_load", "GUI.SETWINDOW %n% at %time%", "end sub"});
    // The name is stored in capitals while the script writes it as %n%, so the lookup has to
    // ignore case.
    Shell().variables["N"] = "one";
    RunSub("script_load", 1);
    const std::string first = Title(1);
    EXPECT_EQ(first.rfind("one at ", 0), 0u) << first;
    Shell().variables["N"] = "two";
    for (int i = 0; i < 30000; ++i) Sys().Ticks();  // a few virtual seconds
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1).rfind("two at ", 0), 0u) << Title(1);
    // "one at " and "two at " are both 7 characters, so what is left from index 7 is the time. It
    // would be the same twice if the filled-in line had been kept instead of the line with its
    // placeholders.
    EXPECT_NE(Title(1).substr(7), first.substr(7));
}

TEST_F(ScriptCacheTest, AJumpAfterAnEditGoesToTheLabelWhereItNowStands) {
    const std::vector<std::string> before =
        Join(Join({"sub script_load", "GOTO there"}, Filler(120)),
             {"$LabelSet there", "GUI.SETWINDOW First place", "end sub", "$LabelSet elsewhere",
              "GUI.SETWINDOW Second place", "end sub"});
    Script("a.zsf", before);
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "First place");
    // The second run makes the jump once more over unchanged text, before the edit moves the
    // label.
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "First place");
    std::vector<std::string> after = before;
    // Index 0 is the header, 1 the GOTO and 2 to 121 the filler, so 122 is the first label and 125
    // the second. The four blanks after "there" make up the length of "elsewhere" and are not part
    // of the label's name.
    after[122] = "$LabelSet therX";  // the same sizes
    after[125] = "$LabelSet there    ";
    EditInPlace(after);
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Second place");
}

TEST_F(ScriptCacheTest, EveryJumpPassingALabelWithoutANameSaysSo) {
    Script("a.zsf", Join(Join({"$LabelSet"}, Filler(120)), {"$LabelSet there"}));
    for (int jump = 0; jump < 3; ++jump) {
        // The message box waits for a key, so one is queued before each jump. The empty buffer at
        // the end shows that each was taken.
        Keys(1);
        ExecuteLine("GOTO there", 1);
    }
    const std::pair<std::string, std::string> noName = {"$LabelSet without name in",
                                                        "scripts\\a.zsf"};
    ExpectMessages({noName, noName, noName});
    EXPECT_EQ(Sys().keys.Size(), 0u);
}

TEST_F(ScriptCacheTest, AScriptRenamedToAnotherCaseIsFoundAgain) {
    Script("a.zsf", {"sub script_load", "GUI.SETWINDOW Found, 1, 2, 3, 4", "end sub"});
    RunSub("script_load", 1);
    fs::rename(fs::path(home->path()) / "scripts" / "a.zsf",
               fs::path(home->path()) / "scripts" / "A.ZSF");
    // Cleared so that "Found" can only come from the run after the renaming.
    Slot(1).Title = FixedWidth("", kTitleWidth);
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Found");
}

TEST_F(ScriptCacheTest, JumpsAndEventsListNoDirectoryOnceTheScriptIsFound) {
    // Named in capitals, as LOAD names it: found by listing the home once.
    Place(1, "SCRIPTS\\A.ZSF", 1);
    Script("a.zsf", {"sub script_load", "GUI.SETWINDOW Found", "end sub", "sub spin",
                     "$LabelSet top", "GOTO top", "end sub"});
    RunSub("script_load", 1);
    EXPECT_EQ(Title(1), "Found");
    // Counted after the first run, which may list directories to match the capitals to the name on
    // disk.
    const uint64_t listed = DirectoryListings();
    for (int run = 0; run < 20; ++run) RunSub("script_load", 1);
    Events("+30 end\n");
    // The result 0 comes from the end event reaching a loop that is still jumping. Had the sub
    // returned by itself, the result would be empty.
    EXPECT_EQ(RunUntilEnd([] { RunSub("spin", 1); }), 0);
    EXPECT_EQ(DirectoryListings(), listed) << "a run or a jump listed a directory again";
}

// The reader gives the same lines whatever it was told the file held before.
TEST(KnownTextReading, LinesAreTheFilesWhateverTextWasKnown) {
    TempHome home;
    const std::string block(LineReader::kBlockBytes - 1, 'x');
    // The texts are chosen to clash in pairs. The first two differ only in the last line end. The
    // third and fourth share their whole first block, which ends in CR, and differ in the next
    // byte: LF belongs to that CR, while X starts a new line.
    const std::vector<std::string> texts = {
        "one\r\ntwo\r\nthree\r\n",
        "one\r\ntwo\r\nthree",
        block + "\r\nsecond\rthird\n\nfourth\r\n",
        block + "\r" + "X\r\nnext\r\n",
        std::string(3 * LineReader::kBlockBytes + 5, 'y') + "\r\n" + "end\r\n",
        "",
    };
    const fs::path file = fs::path(home.path()) / "t.txt";
    auto lines = [&](const std::string& text, std::shared_ptr<const KnownText> known,
                     std::shared_ptr<const KnownText>* after) {
        // The temporary stream is closed at the end of this statement, so all bytes are in the
        // file before it is opened for reading.
        std::ofstream(file, std::ios::binary) << text;
        const int descriptor = open(file.c_str(), O_RDONLY);
        LineReader reader(descriptor);
        if (known) reader.CompareWith(known);
        std::vector<std::string> read;
        // The line is only a view, so it is copied before the next one is read.
        for (std::string_view line; reader.NextLine(line);) read.emplace_back(line);
        if (after) *after = reader.Known();
        close(descriptor);
        return read;
    };
    for (const std::string& now : texts) {
        // The reading without any known text is the measure for all the others.
        const std::vector<std::string> plain = lines(now, nullptr, nullptr);
        for (const std::string& before : texts) {
            SCOPED_TRACE(before.size());
            std::shared_ptr<const KnownText> known;
            // Starting from an empty known text makes this reading yield the whole of the old
            // file, to be given to the next one.
            lines(before, MakeKnownText(""), &known);
            ASSERT_TRUE(known);
            EXPECT_EQ(known->bytes, before);
            std::shared_ptr<const KnownText> after;
            EXPECT_EQ(lines(now, known, &after), plain);
            ASSERT_TRUE(after);
            // What is kept must be the new file alone, with no bytes left from the text it was
            // compared with.
            EXPECT_EQ(after->bytes, now);
            // Read once more from what the last reading kept.
            EXPECT_EQ(lines(now, after, nullptr), plain);
        }
    }
}

}  // namespace
}  // namespace zrn::test
