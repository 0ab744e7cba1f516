// SPDX-License-Identifier: MIT
// Reading a script in blocks: lines that cross a block's end come whole, and
// a script written over while its sub runs goes on from the same place in
// the new text once the block read before the edit is used up.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/host/TraceFile.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

constexpr size_t kBlockBytes = 4096;  // what one read of the file brings in

// Runs a function at a chosen poll: RunSub polls once before each body line.
class EditingBackend final : public HeadlessBackend {
public:
    void Poll() override {
        HeadlessBackend::Poll();
        if (++polls == editAtPoll && edit) edit();
    }
    int polls = 0;
    int editAtPoll = 0;
    std::function<void()> edit;
};

// Lines of one length, "GUI.SETWINDOW <tag>0001 <tag>...", so that the
// block's end falls inside one of them.
constexpr size_t kHeaderBytes = 17;  // "sub script_load" and CR LF
constexpr size_t kLineBytes = 52;

std::string Line(char tag, int number) {
    char line[64];
    std::snprintf(line, sizeof line, "GUI.SETWINDOW %c%04d %s", tag, number,
                  std::string(kLineBytes - 22, tag).c_str());
    return line;
}

std::string Body(char tag, int lines) {
    std::string text = "sub script_load\r\n";
    for (int i = 1; i <= lines; ++i) text += Line(tag, i) + "\r\n";
    return text + "end sub\r\n";
}

// The number of the line the first block's end cuts in two.
constexpr int kCutLine = static_cast<int>((kBlockBytes - kHeaderBytes) / kLineBytes) + 1;
static_assert(kHeaderBytes + (kCutLine - 1) * kLineBytes + 20 < kBlockBytes &&
                  kHeaderBytes + kCutLine * kLineBytes - 2 > kBlockBytes,
              "the block ends inside the cut line's filler");

// The statements of a trace, without their file and line.
std::vector<std::string> Statements(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t text = line.find(": ");
        if (text != std::string::npos && line.find(": sub ") == std::string::npos)
            lines.push_back(line.substr(text + 2));
    }
    return lines;
}

class ScriptReadingTest : public SlotOneTest {
protected:
    void SetUp() override {
        SlotOneTest::SetUp();
        auto editing = std::make_unique<EditingBackend>();
        editor = editing.get();
        platform = std::make_unique<Platform>(std::move(editing));
        InstallPlatform(platform.get());
        Sys().OpenGraphics();
    }
    // The statements the sub ran, as the trace saw them.
    std::vector<std::string> Run() {
        const std::string trace = home->path() + "/trace.txt";
        EXPECT_TRUE(OpenTraceFile(trace, false));
        RunSub("script_load", 1);
        CloseTraceFile();
        return Statements(home->Read("trace.txt").value_or(""));
    }
    EditingBackend* editor = nullptr;
};

TEST_F(ScriptReadingTest, LinesAcrossBlockEndsComeWhole) {
    home->Write("scripts/a.zsf", Body('A', 120));
    const std::vector<std::string> ran = Run();
    ASSERT_EQ(ran.size(), 120u);
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(ran[static_cast<size_t>(i - 1)], Line('A', i));
}

TEST(ScriptReading, ALineEndSplitByABlockEndAndLinesLongerThanABlock) {
    TempHome home;
    // CR as a block's last byte and LF as the next one's first: one line end.
    std::string text = std::string(kBlockBytes - 1, 'x') + "\r\n" + "second\r" + "third\n" +
                       std::string(3 * kBlockBytes + 7, 'y') + "\r\r" + "last";
    home.Write("lines.txt", text);
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(home.path());
    ASSERT_TRUE(OpenFile(1, "lines.txt", FileMode::Input));
    EXPECT_EQ(ReadLine(1), std::string(kBlockBytes - 1, 'x'));
    EXPECT_EQ(ReadLine(1), "second");
    EXPECT_EQ(ReadLine(1), "third");
    EXPECT_EQ(ReadLine(1), std::string(3 * kBlockBytes + 7, 'y'));
    EXPECT_EQ(ReadLine(1), "");
    EXPECT_FALSE(AtEndOfFile(1));
    EXPECT_EQ(ReadLine(1), "last");
    EXPECT_TRUE(AtEndOfFile(1));
    EXPECT_EQ(ReadLine(1), std::nullopt);
    EXPECT_EQ(LinesRead(1), 6);
    CloseFile(1);
    std::filesystem::current_path(previous);
}

TEST_F(ScriptReadingTest, AScriptWrittenOverWhileItRunsGoesOnInTheNewTextAfterTheBlock) {
    home->Write("scripts/a.zsf", Body('A', 120));
    // Written in place (same file) before line 10 is read: lines up to the
    // block's end are the old ones already read in, then the new text
    // follows from the same place, the cut line made of both.
    editor->editAtPoll = 10;
    editor->edit = [&] { home->Write("scripts/a.zsf", Body('B', 120)); };
    const std::vector<std::string> ran = Run();
    ASSERT_EQ(ran.size(), 120u);
    EXPECT_EQ(ran[kCutLine - 2], Line('A', kCutLine - 1));
    const std::string& cut = ran[kCutLine - 1];
    const size_t kept = kBlockBytes - (kHeaderBytes + (kCutLine - 1) * kLineBytes);
    EXPECT_EQ(cut, Line('A', kCutLine).substr(0, kept) + Line('B', kCutLine).substr(kept));
    EXPECT_EQ(ran[kCutLine], Line('B', kCutLine + 1));
    EXPECT_EQ(ran[119], Line('B', 120));
}

// The same with no trace, whose writes would make the reader read again
// anyway: an edit another program makes while the sub runs is read once the
// bytes read ahead are no longer fresh, as after a SLEEP; the window's
// title comes from the sub's last line.
// Past the freshness by more than the coarse clock's grain (a tick of the
// kernel, 10 ms at the most).
constexpr std::chrono::milliseconds kStale{25};
static_assert(std::chrono::nanoseconds(kStale).count() >
              LineReader::kFreshNanoseconds + 10'000'000);

TEST_F(ScriptReadingTest, AnEditMadeWhileTheSubRunsIsReadOnceTheBlocksReadAheadAreStale) {
    home->Write("scripts/a.zsf", Body('B', 120));
    RunSub("script_load", 1);
    ASSERT_EQ(TrimRight(Shell().slots[1].Title), Line('B', 120).substr(14, kTitleWidth));
    home->Write("scripts/a.zsf", Body('A', 120));
    editor->editAtPoll = editor->polls + 10;
    editor->edit = [&] {
        home->Write("scripts/a.zsf", Body('B', 120));
        std::this_thread::sleep_for(kStale);
    };
    RunSub("script_load", 1);
    EXPECT_EQ(TrimRight(Shell().slots[1].Title), Line('B', 120).substr(14, kTitleWidth));
}

TEST_F(ScriptReadingTest, AScriptReplacedWhileItRunsRunsToItsOldEnd) {
    home->Write("scripts/a.zsf", Body('A', 120));
    // An editor that saves a new file over the name: the open file is the old one.
    editor->editAtPoll = 10;
    editor->edit = [&] {
        home->Write("scripts/new.zsf", Body('B', 30));
        std::filesystem::rename(home->path() + "/scripts/new.zsf", home->path() + "/scripts/a.zsf");
    };
    const std::vector<std::string> ran = Run();
    ASSERT_EQ(ran.size(), 120u);
    EXPECT_EQ(ran[119], Line('A', 120));
}

}  // namespace
}  // namespace zrn::test
