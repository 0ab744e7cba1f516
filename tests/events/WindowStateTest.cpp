// SPDX-License-Identifier: MIT
// The window state files byte for byte, the exchange of the active slot,
// closing slots, and what happens when the cache fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "tests/support/Headless.h"
#include "ui/CloseSlot.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// The shell's control tables hold one window's controls at a time; the other windows' controls are
// parked in cache files, dat<slot>_01.tmp for the records and dat<slot>_02.tmp for the texts. The
// tests fill slots and tables directly, switch slots through Activate or close them with
// CloseSlot, and then compare tables, files and pixels. A successful load deletes the files it
// read, so each round trip starts with a new save.
class WindowStateTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Sys().OpenGraphics();
        MakeDirectory("cache");
        // Slots count from 1. A name of blanks at full width is also what CloseSlot leaves behind,
        // so each script slot starts out looking closed.
        for (int slot = 1; slot <= kScriptSlots; ++slot)
            Slot(slot).FileName = FixedWidth("", kFileNameWidth);
    }
    static ScriptSlot& Slot(int slot) { return Shell().slots[static_cast<size_t>(slot)]; }
    static ControlRecord& Control(int control) {
        return Shell().controls[static_cast<size_t>(control)];
    }
    static std::string& Text(int control) {
        return Shell().controlText[static_cast<size_t>(control)];
    }
    // Fills in a slot without loading a script or making it active. The place follows from the
    // number: slot 2 stands at (40, 40), which the pixel checks below rely on. Order 1 is the
    // front.
    static void Window(int slot, int16_t zOrder) {
        Slot(slot).FileName =
            FixedWidth("scripts\\w" + std::to_string(slot) + ".zsf", kFileNameWidth);
        Slot(slot).ZOrder = zOrder;
        Slot(slot).Left = static_cast<int16_t>(20 * slot);
        Slot(slot).Top = static_cast<int16_t>(20 * slot);
        Slot(slot).Width = 200;
        Slot(slot).Height = 150;
    }
    // The exchange every change of the active slot makes.
    static void Activate(int slot) {
        // The save must run while activeSlot still names the old window, because that number
        // decides which files the tables go to. With the number changed first, the old window's
        // controls would be filed under the new slot.
        SaveWindowState();
        Shell().activeSlot = static_cast<int16_t>(slot);
        LoadWindowState();
    }
    bool HasFiles(int slot) const {
        // One file is enough for true, so a false result proves that both are gone, while a true
        // one does not prove that both exist.
        return home->Exists("cache/dat" + std::to_string(slot) + "_01.tmp") ||
               home->Exists("cache/dat" + std::to_string(slot) + "_02.tmp");
    }
    static bool TablesEmpty() {
        for (int n = 1; n <= kControls; ++n) {
            const ControlRecord& c = Control(n);
            if (c.Top || c.Left || c.Width || c.Height || c.State || c.Reserved || c.Kind ||
                !Text(n).empty())
                return false;
        }
        return true;
    }
};

// Gives each number as two bytes, low byte first and negatives in two's complement: 300 becomes 2C
// 01 and -2 becomes FE FF.
std::string Words(std::initializer_list<int> words) {
    std::string bytes;
    for (int word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>((word >> 8) & 0xFF);
    }
    return bytes;
}

TEST_F(WindowStateTest, FilesHoldFifteenRecordsAndThirtyLinesExactly) {
    Window(1, 1);
    Window(2, 2);
    Shell().activeSlot = 1;
    // The values run Top, Left, Width, Height, State, Reserved, Kind. A negative Top and a Left
    // above 255 show that sign and high byte survive the files.
    Control(1) = ControlRecord{-2, 300, 80, 25, 0, 0, kButton};
    Control(15) = ControlRecord{1, 2, 12, 12, -1, 0, kCheckBox};
    Text(1) = "OK, \"quoted\"";
    Text(3) = "  leading blanks";
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end after "any".
    Text(15) = std::string("any\0byte\xff", 9);
    Activate(2);

    std::string records = Words({-2, 300, 80, 25, 0, 0, 1});
    // Controls 2 to 14 are unused but still take 14 bytes each, so the file has 14 + 182 + 14 =
    // 210 bytes.
    records += std::string(13 * 14, '\0');
    records += Words({1, 2, 12, 12, -1, 0, 5});
    EXPECT_EQ(home->Read("cache/dat1_01.tmp"), records);
    std::string lines = "OK, \"quoted\"\r\n\r\n  leading blanks\r\n";
    for (int n = 4; n <= 14; ++n) lines += "\r\n";
    lines += std::string("any\0byte\xff\r\n", 11);
    for (int n = 16; n <= 30; ++n) lines += "\r\n";
    EXPECT_EQ(home->Read("cache/dat1_02.tmp"), lines);
    // The slot that became active never had files and starts empty.
    EXPECT_TRUE(TablesEmpty());
    EXPECT_FALSE(HasFiles(2));

    // A window without controls leaves 210 zero bytes and 30 empty lines.
    Activate(3);
    EXPECT_EQ(home->Read("cache/dat2_01.tmp"), std::string(210, '\0'));
    std::string empty;
    for (int n = 1; n <= 30; ++n) empty += "\r\n";
    EXPECT_EQ(home->Read("cache/dat2_02.tmp"), empty);

    // Coming back reads everything back and deletes the files.
    Activate(1);
    EXPECT_FALSE(HasFiles(1));
    EXPECT_EQ(Control(1).Left, 300);
    EXPECT_EQ(Control(1).Top, -2);
    EXPECT_EQ(Control(15).State, -1);
    EXPECT_EQ(Control(15).Kind, kCheckBox);
    EXPECT_EQ(Text(1), "OK, \"quoted\"");
    EXPECT_EQ(Text(3), "  leading blanks");
    EXPECT_EQ(Text(15), std::string("any\0byte\xff", 9));
    // Slot 3 was active until the last switch, which wrote its files; loading slot 1 leaves those
    // of slot 2 alone.
    EXPECT_TRUE(HasFiles(2));
    EXPECT_TRUE(HasFiles(3));
}

TEST_F(WindowStateTest, ATickedCheckBoxSurvivesWorkInAnotherWindow) {
    Window(1, 1);
    Window(2, 2);
    Shell().activeSlot = 1;
    Control(4) = ControlRecord{10, 10, 12, 12, 0, 0, kCheckBox};
    // Ticked is -1, all bits set, since ~0 is -1; a second inversion would give 0 again.
    Control(4).State = static_cast<int16_t>(~Control(4).State);  // as a click inverts it
    Activate(2);
    // The same control number is used in both windows, so a state or text carried over from one to
    // the other would show.
    Control(4) = ControlRecord{5, 5, 12, 12, 0, 0, kCheckBox};
    Text(4) = "b's";
    Activate(1);
    EXPECT_EQ(Control(4).State, -1);
    EXPECT_EQ(Text(4), "");
    Activate(2);
    EXPECT_EQ(Control(4).State, 0);
    EXPECT_EQ(Text(4), "b's");
}

TEST_F(WindowStateTest, NothingHappensWithoutAnActiveSlot) {
    // No slot is made active here, so the state is the one SetUp leaves. Both calls must then
    // leave the tables alone and write no files under the number 0.
    Text(1) = "kept";
    SaveWindowState();
    LoadWindowState();
    EXPECT_EQ(Text(1), "kept");
    EXPECT_FALSE(HasFiles(0));
}

TEST_F(WindowStateTest, ALoadWithoutBothFilesKeepsTheTables) {
    Shell().activeSlot = 4;
    // Had this lone record file been read, Kind would be 0x0101, that is 257, and not 0. The file
    // must also survive, as only a completed load deletes.
    home->Write("cache/dat4_01.tmp", std::string(210, '\x01'));
    Text(2) = "as held";
    LoadWindowState();
    EXPECT_EQ(Text(2), "as held");
    EXPECT_EQ(Control(1).Kind, 0);
    EXPECT_TRUE(home->Exists("cache/dat4_01.tmp"));
}

TEST_F(WindowStateTest, ShortFilesGiveEmptyControlsForWhatIsMissing) {
    Shell().activeSlot = 6;
    // One whole record, half of the next; two text lines.
    home->Write("cache/dat6_01.tmp",
                Words({1, 2, 3, 4, 0, 0, 3}) + Words({9, 9, 9}) + std::string(1, '\x05'));
    home->Write("cache/dat6_02.tmp", "first\r\nsecond\r\n");
    // Every entry starts with a value the files do not contain, so one that the load fails to
    // reset is noticed.
    for (int n = 1; n <= kControls; ++n) {
        Control(n) = ControlRecord{7, 7, 7, 7, 7, 7, 7};
        Text(n) = "stale";
    }
    LoadWindowState();
    EXPECT_EQ(Control(1).Kind, kLabel);
    EXPECT_EQ(Control(1).Height, 4);
    EXPECT_EQ(Text(1), "first");
    EXPECT_EQ(Text(2), "second");
    // Record 2 had 7 of its 14 bytes in the file, with 9 as its first word. A Top of 0 shows that
    // a partial record is dropped whole instead of being used as far as it goes.
    for (int n = 2; n <= kControls; ++n) {
        EXPECT_EQ(Control(n).Kind, 0) << n;
        EXPECT_EQ(Control(n).Top, 0) << n;
        if (n > 2) {
            EXPECT_EQ(Text(n), "") << n;
        }
    }
    EXPECT_FALSE(HasFiles(6));
}

TEST_F(WindowStateTest, AnUnwritableCacheKeepsTheControlsInMemory) {
    std::filesystem::remove_all(home->path() + "/cache");
    // A plain file under the directory's name makes every path below it impossible to create,
    // whatever the user's rights.
    home->Write("cache", "a file where the directory should be");
    Window(1, 1);
    Window(2, 2);
    Shell().activeSlot = 1;
    Control(2) = ControlRecord{3, 4, 5, 6, -1, 0, kCheckBox};
    Text(2) = "safe";
    Activate(2);
    EXPECT_TRUE(TablesEmpty());
    // Now both windows have controls that can only be parked in memory, so the copies have to be
    // kept apart by slot.
    Text(1) = "two's";
    Activate(1);
    EXPECT_EQ(Control(2).State, -1);
    EXPECT_EQ(Control(2).Width, 5);
    EXPECT_EQ(Text(2), "safe");
    EXPECT_EQ(Text(1), "");
    // Once read back, the copy is gone: slot 1 has nothing parked any more.
    Shell().controls.fill(ControlRecord{});
    Text(2).clear();
    // Slot 1 is still active. A copy still held for it would bring "safe" back into the tables
    // just cleared.
    LoadWindowState();
    EXPECT_TRUE(TablesEmpty());
    Activate(2);
    EXPECT_EQ(Text(1), "two's");
}

// A cache that fails in any way keeps the controls in memory; what can be
// written safely is written. Every case goes through a full round trip.
TEST_F(WindowStateTest, ACacheThatFailsAnywhereLosesNoControlsAndLeavesNoShortFile) {
    alarm(60);  // a FIFO opened by mistake would block for ever
    const std::string cache = home->path() + "/cache";
    home->Write("precious.txt", "keep me");
    // One way for the cache to fail: prepare puts obstacles into the fresh directory, faults act
    // while slot 1 is being saved, and filesLeft tells whether both files must then exist as
    // regular files.
    struct CacheCase {
        const char* name;
        std::function<void()> prepare;
        WriteFaults faults;
        bool filesLeft;  // the state was parked in files
    };
    auto fifo = [&](const char* name) { ASSERT_EQ(mkfifo((cache + name).c_str(), 0666), 0); };
    auto link = [&](const std::string& to, const char* name) {
        fs::create_symlink(to, cache + name);
    };
    // The records take 210 bytes and the texts 64, 30 line ends and "safe". Room for 100 bytes
    // therefore ends inside the record file, and room for 250 ends 40 bytes into the text file.
    const CacheCase cases[] = {
        {"no new file can be made", [] {}, CreateFails(), false},
        {"a full disk", [] {}, DiskHolds(0), false},
        {"the record file cut short", [] {}, DiskHolds(100), false},
        {"the text file cut short", [] {}, DiskHolds(250), false},
        {"closing fails", [] {}, CloseFails(), false},
        {"a FIFO as the record file", [&] { fifo("/dat1_01.tmp"); }, {}, false},
        {"a FIFO as the text file", [&] { fifo("/dat1_02.tmp"); }, {}, false},
        {"a directory as the text file",
         [&] { fs::create_directory(cache + "/dat1_02.tmp"); },
         {},
         false},
        {"links to devices",
         [&] {
             link("/dev/zero", "/dat1_01.tmp");
             link("/dev/null", "/dat1_02.tmp");
         },
         {},
         true},
        {"links to a file outside",
         [&] {
             // is_regular_file follows links and the target is a regular file, so in this case it
             // is the final read of precious.txt that shows whether the save wrote through a link.
             link(home->path() + "/precious.txt", "/dat1_01.tmp");
             link(home->path() + "/precious.txt", "/dat1_02.tmp");
         },
         {},
         true},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cache);
        fs::create_directory(cache);
        Window(1, 1);
        Window(2, 2);
        Shell().activeSlot = 1;
        Control(2) = ControlRecord{3, 4, 5, 6, -1, 0, kCheckBox};
        Text(2) = "safe";
        c.prepare();
        SimulateWriteFaults(c.faults);
        Activate(2);
        // The faults end before the switch back, so they affect only the parking of slot 1.
        SimulateWriteFaults({});
        EXPECT_TRUE(TablesEmpty());
        EXPECT_EQ(fs::is_regular_file(cache + "/dat1_01.tmp"), c.filesLeft);
        EXPECT_EQ(fs::is_regular_file(cache + "/dat1_02.tmp"), c.filesLeft);
        // Searching backwards from position 0 is a prefix test. Obstacles named dat1_0 may stay,
        // but a working file under another name counts as left behind.
        for (const fs::directory_entry& entry : fs::directory_iterator(cache))
            EXPECT_EQ(entry.path().filename().string().rfind("dat1_0", 0), 0u)
                << "left behind: " << entry.path();
        Activate(1);
        EXPECT_EQ(Control(2).State, -1);
        EXPECT_EQ(Control(2).Width, 5);
        EXPECT_EQ(Text(2), "safe");
        EXPECT_EQ(home->Read("precious.txt"), "keep me");
    }
    // The alarm belongs to the process and would otherwise end a later test.
    alarm(0);
}

// Under a file-size limit the system stops writes with a signal that
// would end the shell; the limit applies to the whole process, so a child.
TEST_F(WindowStateTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheShell) {
    Window(1, 1);
    Window(2, 2);
    Shell().activeSlot = 1;
    Text(2) = "safe";
    auto underTheLimit = [this] {
        // The default action for this signal ends the process, so the child survives only if the
        // save itself deals with the signal.
        std::signal(SIGXFSZ, SIG_DFL);
        // 100 bytes are fewer than the 210 of a record file, so the save cannot complete.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        Activate(2);
        const bool noFiles = !HasFiles(1);
        Activate(1);
        // The child reports through its exit status alone, and _Exit leaves without running exit
        // handlers or destructors.
        std::_Exit(noFiles && Text(2) == "safe" ? 0 : 1);
    };
    EXPECT_EXIT(underTheLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowStateTest, ClosingTheActiveSlotWritesNothing) {
    Window(1, 2);
    Window(3, 1);
    Window(5, 3);
    Shell().activeSlot = 1;
    // These two switches park slots 1 and 5 in files and leave slot 3 active, with its controls
    // only in the tables.
    Activate(5);
    Activate(3);
    Text(1) = "three's";
    CloseSlot(3, 0);
    EXPECT_FALSE(HasFiles(3));
    EXPECT_EQ(Slot(3).FileName, std::string(kFileNameWidth, ' '));
    EXPECT_EQ(Slot(3).Title, std::string(kTitleWidth, ' '));
    EXPECT_EQ(Slot(3).Width, 0);
    EXPECT_EQ(Slot(3).ZOrder, 0);
    // The slot now on top takes the focus and its files are read back.
    EXPECT_EQ(Slot(1).ZOrder, 1);
    // Windows behind the closed one move up by one: slot 1 from 2 to 1, slot 5 from 3 to 2.
    EXPECT_EQ(Slot(5).ZOrder, 2);
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_FALSE(HasFiles(1));
    EXPECT_TRUE(HasFiles(5));
    // Nothing was drawn with the redraw flag 0.
    EXPECT_EQ(Sys().graphics.Pixel(20 + 100, 20 + 60), 0);
}

TEST_F(WindowStateTest, ClosingAnInactiveSlotKeepsTheActiveOneAndDrawsIt) {
    Window(1, 1);
    Window(2, 2);
    Shell().activeSlot = 2;
    Activate(1);
    Text(5) = "one's";
    CloseSlot(2, -1);
    EXPECT_FALSE(HasFiles(2));
    // Slot 1 stayed in the tables throughout; closing another slot must neither park nor reload
    // it.
    EXPECT_FALSE(HasFiles(1));
    EXPECT_EQ(Shell().activeSlot, 1);
    EXPECT_EQ(Text(5), "one's");
    // Drawn as the active window: a white client area.
    EXPECT_EQ(Sys().graphics.Pixel(20 + 100, 20 + 60), 15);
}

TEST_F(WindowStateTest, ClosingTheLastWindowLeavesTheInternalSlot) {
    Window(2, 1);
    Shell().activeSlot = 2;
    Text(1) = "x";
    CloseSlot(2, -1);
    EXPECT_EQ(Shell().activeSlot, kInternalSlot);
    EXPECT_TRUE(Text(1).empty());
    EXPECT_EQ(Sys().graphics.Pixel(40 + 100, 40 + 60), 0);
    // Slot 0 is no window, and closing it leaves the active slot as it was.
    CloseSlot(0, -1);
    EXPECT_EQ(Shell().activeSlot, kInternalSlot);
}

TEST_F(WindowStateTest, ClosingTheInternalSlotMovesNoWindowBack) {
    // A window loaded while slot 10 is active stays on top when slot 10 is closed.
    Window(4, 1);
    Shell().activeSlot = kInternalSlot;
    // Only closing a window moves the others up. Slot 4 must stay at 1, not drop to 0, and it
    // takes the focus.
    CloseSlot(kInternalSlot, 0);
    EXPECT_EQ(Slot(4).ZOrder, 1);
    EXPECT_EQ(Shell().activeSlot, 4);
}

}  // namespace
}  // namespace zrn::test
