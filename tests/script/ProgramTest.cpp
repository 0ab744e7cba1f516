// SPDX-License-Identifier: MIT
// The script engine inside the real shell program, run headless in a temp home.
#include <gtest/gtest.h>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// Puts a carriage return before each newline, so "end sub\n" (8 characters) is stored as 9 bytes.
// Pass text with plain newlines only: one that already has "\r\n" would end up with two carriage
// returns.
void WriteScript(const TempHome& home, const std::string& relative, const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    home.Write(relative, bytes);
}

// The dump's record of one slot, up to its closing brace.
std::string SlotRecord(const std::string& dump, int slot) {
    // The comma is part of the search, so slot 1 doesn't match the record of slot 10.
    const size_t at = dump.find("\"slot\": " + std::to_string(slot) + ",");
    // An empty record makes the callers' searches fail as ordinary expectations, with no exception
    // from substr.
    if (at == std::string::npos) return "";
    // Stops at the first closing brace, even one inside a title or file name. With no brace at all
    // the length is huge and substr clamps it to the end of the dump.
    return dump.substr(at, dump.find('}', at) - at);
}

// Searches the whole dump, not one slot's record, and takes the first control with that number.
std::string ControlRecordText(const std::string& dump, int control) {
    const size_t at = dump.find("\"n\": " + std::to_string(control) + ",");
    if (at == std::string::npos) return "";
    return dump.substr(at, dump.find('}', at) - at);
}

TEST(ScriptProgram, AutorunLoadsWindowsAndGivesItsSlotBack) {
    TempHome home;
    WriteScript(home, "scripts/shell/autorun.zsf",
                "sub script_load\nLOAD one.zsf\nLOAD two.zsf\nend sub\n");
    WriteScript(home, "scripts/one.zsf",
                "sub script_load\nGUI.SETWINDOW One, 20, 20, 200, 150\n"
                "GUI.SETCONTROL 1, LABEL, first window, 10, 10, 150, 16\nend sub\n");
    WriteScript(home, "scripts/two.zsf",
                "sub script_load\nGUI.SETWINDOW Two, 300, 200, 200, 150\n"
                "GUI.SETCONTROL 2, BUTTON, \"OK, then\", 10, 10, 80, 25\nend sub\n");
    // Written directly, not through WriteScript, so the event lines keep plain newlines. The dump
    // has to come before "end", which stops the program and lets RunProgram return.
    home.Write("events", "key Enter\n+5 dump state.json\nend\n");
    const ProgramResult result =
        RunProgram("zrngui", StartTokenArgument(), home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::optional<std::string> dump = home.Read("state.json");
    // Stops the test if no dump was written, since the lines below dereference it.
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("\"active\": 2,"), std::string::npos) << *dump;
    // The four backslashes are two in the dump, which is JSON's escape for the single one in
    // SCRIPTS\one.zsf.
    EXPECT_NE(SlotRecord(*dump, 1).find("\"file\": \"SCRIPTS\\\\one.zsf\""), std::string::npos)
        << *dump;
    EXPECT_NE(SlotRecord(*dump, 1).find("\"zorder\": 2"), std::string::npos)
        << SlotRecord(*dump, 1);
    EXPECT_NE(SlotRecord(*dump, 2).find("\"title\": \"Two\""), std::string::npos)
        << SlotRecord(*dump, 2);
    EXPECT_NE(SlotRecord(*dump, 2).find("\"zorder\": 1"), std::string::npos)
        << SlotRecord(*dump, 2);
    // An empty file name marks slot 9, where the autorun script ran, as free again.
    EXPECT_NE(SlotRecord(*dump, 9).find("\"file\": \"\""), std::string::npos)
        << SlotRecord(*dump, 9);
    // The script quotes this text because a bare comma would split it into two arguments.
    EXPECT_NE(ControlRecordText(*dump, 2).find("\"text\": \"OK, then\""), std::string::npos)
        << *dump;
    // Only the inactive window has state files.
    EXPECT_TRUE(home.Exists("cache/dat1_01.tmp"));
    EXPECT_TRUE(home.Exists("cache/dat1_02.tmp"));
    EXPECT_FALSE(home.Exists("cache/dat2_01.tmp"));
    EXPECT_FALSE(home.Exists("cache/dat9_01.tmp"));
}

// "end" stops the program even while a script loops, so a zero status alone proves nothing here.
// The evidence is the pair of dumps: slot 9 still holds the looping script in the first and is
// empty in the second.
TEST(ScriptProgram, TheTaskManagerEndsALoopingAutorunScript) {
    TempHome home;
    WriteScript(home, "scripts/shell/autorun.zsf",
                "sub script_load\n$LABELSET again\nGUI.SETWINDOW looping, 10, 10, 100, 100\nGOTO "
                "again\nend sub\n");
    home.Write(
        "events",
        "key Enter\n+5 key F10\n+2 dump manager.json\nkey 9\nkey Esc\n+5 dump state.json\nend\n");
    const ProgramResult result =
        RunProgram("zrngui", StartTokenArgument(), home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::optional<std::string> manager = home.Read("manager.json");
    ASSERT_TRUE(manager);
    EXPECT_NE(manager->find("\"mode\": \"text\""), std::string::npos);
    EXPECT_NE(SlotRecord(*manager, 9).find("\"title\": \"looping\""), std::string::npos)
        << *manager;
    const std::optional<std::string> state = home.Read("state.json");
    ASSERT_TRUE(state);
    // The loop is over, the start-up went on to the desktop with no window.
    EXPECT_NE(state->find("\"mode\": \"graphics\""), std::string::npos);
    // 10 is the internal slot, active when no script window is left.
    EXPECT_NE(state->find("\"active\": 10,"), std::string::npos) << *state;
    EXPECT_NE(SlotRecord(*state, 9).find("\"file\": \"\""), std::string::npos) << *state;
}

// Both windows number their check box 1, so a state kept per control number instead of per window
// would show up as a wrong value.
TEST(ScriptProgram, ATickedCheckBoxSurvivesWorkInAnotherWindow) {
    TempHome home;
    WriteScript(home, "scripts/shell/autorun.zsf",
                "sub script_load\nLOAD a.zsf\nLOAD b.zsf\nend sub\n");
    // A covers about 20..220 by 20..170, so the click at 150,150 activates it without touching the
    // box.
    WriteScript(home, "scripts/a.zsf",
                "sub script_load\nGUI.SETWINDOW A, 20, 20, 200, 150\n"
                "GUI.SETCONTROL 1, CHECKBOX, tick me, 10, 10, 0, 0\nend sub\n");
    // B starts at 300,200, clear of A, so the click at 400,300 can only reach B.
    WriteScript(home, "scripts/b.zsf",
                "sub script_load\nGUI.SETWINDOW B, 300, 200, 200, 150\n"
                "GUI.SETCONTROL 1, CHECKBOX, not me, 10, 10, 0, 0\nend sub\n");
    // Activate A, tick its box (at 37..49, 55..67), work in B, come back to A.
    home.Write(
        "events",
        "key Enter\n+5 click 150 150\n+5 click 42 60\n+5 dump ticked.json\n+5 click 400 300\n"
        "+5 dump other.json\n+5 click 150 150\n+5 dump back.json\nend\n");
    const ProgramResult result =
        RunProgram("zrngui", StartTokenArgument(), home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::optional<std::string> ticked = home.Read("ticked.json"),
                                     other = home.Read("other.json"), back = home.Read("back.json");
    ASSERT_TRUE(ticked && other && back);
    EXPECT_NE(ticked->find("\"active\": 1,"), std::string::npos);
    // A ticked box has state -1, an unticked one 0.
    EXPECT_NE(ControlRecordText(*ticked, 1).find("\"state\": -1"), std::string::npos) << *ticked;
    EXPECT_NE(other->find("\"active\": 2,"), std::string::npos);
    // With B active, control 1 is B's own box, still unticked.
    EXPECT_NE(ControlRecordText(*other, 1).find("\"state\": 0"), std::string::npos) << *other;
    EXPECT_NE(back->find("\"active\": 1,"), std::string::npos);
    // A was inactive in between, so this state had to be kept and brought back on activation.
    EXPECT_NE(ControlRecordText(*back, 1).find("\"state\": -1"), std::string::npos) << *back;
    EXPECT_NE(ControlRecordText(*back, 1).find("\"text\": \"tick me\""), std::string::npos)
        << *back;
}

}  // namespace
}  // namespace zrn::test
