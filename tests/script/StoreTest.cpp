// SPDX-License-Identifier: MIT
// The store of STORE and RECALL: its text both ways, and the file in the
// home written whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "script/Interpreter.h"
#include "script/Store.h"
#include "tests/script/ScriptFixture.h"

namespace zrn::test {
namespace {

TEST(StoreText, ReadsNameValueLines) {
    struct Case {
        std::string text;
        Variables variables;
    };
    const std::vector<Case> cases = {
        {"A=1\r\nB=two words\r\n", {{"A", "1"}, {"B", "two words"}}},
        {"a=1\nB=2\rc=3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"X=a=b\r\n", {{"X", "a=b"}}},
        {"X=\r\nX=later\r\n", {{"X", "later"}}},
        // A line no longer than a STORE writes is read (its value cut to
        // 255); a longer one is passed over whole.
        {"X=" + std::string(286, 'v') + "\r\n", {{"X", std::string(255, 'v')}}},
        {std::string(32, 'N') + "=" + std::string(255, 'v'),
         {{std::string(32, 'N'), std::string(255, 'v')}}},
        {"X=" + std::string(287, 'v') + "\r\nY=1", {{"Y", "1"}}},
        // Lines of no name, a bad name or no "=" are passed over.
        {"=1\r\n1A=2\r\nno equals\r\n\r\n A=3\r\nOK=4", {{"OK", "4"}}},
        {std::string("N=a\0b\xff", 6), {{"N", std::string("a\0b\xff", 4)}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseStore(c.text), c.variables) << c.text;
    EXPECT_EQ(FormatStore({{"B", "2"}, {"A", "x\ry\nz"}}), "A=x\r\nB=2\r\n");
}

class StoreTest : public SlotOneTest {
protected:
    static void Run(const std::string& line) { ExecuteLine(line, 0); }
};

TEST_F(StoreTest, StoreKeepsAndRecallBringsBack) {
    Run("SET Item2, \"milk, eggs\"");
    Run("STORE item2");
    Run("STORE never");
    Run("SET a, 1");
    Run("STORE A");
    Run("STORE Time");  // the shell's own placeholder, no variable: nothing kept
    EXPECT_EQ(home->Read("data/store.dat").value_or(""), "A=1\r\nITEM2=milk, eggs\r\nNEVER=\r\n");
    Shell().variables.clear();
    Run("RECALL item2");
    Run("RECALL missing");
    Run("RECALL 2bad");
    EXPECT_EQ(Shell().variables, (Variables{{"ITEM2", "milk, eggs"}, {"MISSING", ""}}));
}

TEST_F(StoreTest, AFullDiskKeepsTheOldStore) {
    home->Write("data/store.dat", "OLD=kept\r\n");
    Run("SET new, value");
    SimulateWriteFaults(DiskHolds(4));
    Keys(1);
    Run("STORE new");
    SimulateWriteFaults({});
    EXPECT_EQ(home->Read("data/store.dat").value_or(""), "OLD=kept\r\n");
    ExpectMessages({{"Cannot write data\\store.dat:", "the disk is full"}});
    Run("STORE new");
    EXPECT_EQ(home->Read("data/store.dat").value_or(""), "NEW=value\r\nOLD=kept\r\n");
}

// A store that is there but cannot be read is never taken for an empty
// one: STORE would write it anew with one value and lose the others.
TEST_F(StoreTest, AStoreThatCannotBeReadIsNeverRewritten) {
    home->Write("data/store.dat", "A=1\r\nB=2\r\n");
    const std::string store = home->path() + "/data/store.dat";
    ASSERT_EQ(chmod(store.c_str(), 0), 0);
    // Root reads any file: the statements run as another user then.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chmod(home->path().c_str(), 0777), 0);
        ASSERT_EQ(chmod((home->path() + "/data").c_str(), 0777), 0);
        ASSERT_EQ(seteuid(65534), 0);
    }
    Keys(2);
    Run("SET c, 3");
    Run("STORE c");
    Run("RECALL a");
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    ASSERT_EQ(chmod(store.c_str(), 0644), 0);
    EXPECT_EQ(home->Read("data/store.dat"), "A=1\r\nB=2\r\n");
    EXPECT_EQ(Variable("A"), "<unset>");
    ExpectMessages({{"Cannot read data\\store.dat:", "permission denied"},
                    {"Cannot read data\\store.dat:", "permission denied"}});
}

// A store over 1 MiB (a sparse gigabyte here) is refused whole, before a
// byte of it is read.
TEST_F(StoreTest, AStoreOverOneMebibyteIsRefused) {
    home->Write("data/store.dat", "A=1\r\n");
    const std::string store = home->path() + "/data/store.dat";
    ASSERT_EQ(truncate(store.c_str(), 1LL << 30), 0);
    Keys(2);
    Run("RECALL a");
    Run("STORE a");
    EXPECT_EQ(Variable("A"), "<unset>");
    EXPECT_EQ(std::filesystem::file_size(store), 1ULL << 30);
    ExpectMessages({{"Cannot read data\\store.dat:", "it is over 1 MiB"},
                    {"Cannot read data\\store.dat:", "it is over 1 MiB"}});
}

// Each failure is named in the system's message box, and the old store (or
// whatever stands in its place) is kept.
TEST_F(StoreTest, FailuresAreShownAndKeepWhatWasThere) {
    struct FailureCase {
        const char* what;
        std::function<void()> prepare;
        WriteFaults faults;
        std::pair<std::string, std::string> message;
    };
    const std::string data = home->path() + "/data";
    const std::vector<FailureCase> cases = {
        {"no new file can be made",
         [] {},
         CreateFails(),
         {"Cannot write data\\store.dat:", "permission denied"}},
        {"a full disk", [] {}, DiskHolds(4), {"Cannot write data\\store.dat:", "the disk is full"}},
        {"store.dat a directory",
         [&] {
             std::filesystem::remove(data + "/store.dat");
             std::filesystem::create_directory(data + "/store.dat");
         },
         {},
         {"Cannot read data\\store.dat:", "it is a directory"}},
        {"store.dat a FIFO",
         [&] {
             std::filesystem::remove(data + "/store.dat");
             ASSERT_EQ(mkfifo((data + "/store.dat").c_str(), 0666), 0);
         },
         {},
         {"Cannot read data\\store.dat:", "it is not a plain file"}},
        {"data a link",
         [&] {
             std::filesystem::rename(data, home->path() + "/elsewhere");
             std::filesystem::create_directory_symlink(home->path() + "/elsewhere", data);
         },
         {},
         {"Cannot read data\\store.dat:", "data: it is a symbolic link"}},
    };
    Run("SET new, value");
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::filesystem::is_symlink(data)) std::filesystem::remove(data);
        std::filesystem::remove_all(data);
        std::filesystem::remove_all(home->path() + "/elsewhere");
        home->Write("data/store.dat", "OLD=kept\r\n");
        c.prepare();
        watcher->boxes.clear();
        SimulateWriteFaults(c.faults);
        Keys(1);
        Run("STORE new");
        SimulateWriteFaults({});
        ExpectMessages({c.message});
        const std::string kept =
            home->Exists("elsewhere") ? "elsewhere/store.dat" : "data/store.dat";
        if (std::filesystem::is_regular_file(home->path() + "/" + kept)) {
            EXPECT_EQ(home->Read(kept), "OLD=kept\r\n");
        }
    }
}

// A command RUN cannot leave for the launcher is named, not dropped in silence.
TEST_F(StoreTest, ARunRequestThatCannotBeWrittenIsShown) {
    Keys(1);
    SimulateWriteFaults(DiskHolds(2));
    EXPECT_EQ(RunUntilEnd([] { Run("RUN echo hello"); }), 0);
    SimulateWriteFaults({});
    EXPECT_FALSE(home->Exists("cache/RUN.DAT"));
    ExpectMessages({{"Cannot write CACHE\\RUN.DAT:", "the disk is full"}});
}

}  // namespace
}  // namespace zrn::test
