// SPDX-License-Identifier: MIT
// The store of STORE and RECALL: its text both ways, and the file in the
// home written whole or not at all.
#include <gtest/gtest.h>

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
        {"X=" + std::string(300, 'v') + "\r\n", {{"X", std::string(255, 'v')}}},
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
    Run("STORE new");
    SimulateWriteFaults({});
    EXPECT_EQ(home->Read("data/store.dat").value_or(""), "OLD=kept\r\n");
    Run("STORE new");
    EXPECT_EQ(home->Read("data/store.dat").value_or(""), "NEW=value\r\nOLD=kept\r\n");
}

}  // namespace
}  // namespace zrn::test
