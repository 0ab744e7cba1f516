// SPDX-License-Identifier: MIT
// The real shell driven from outside: event scripts in a fresh home, and the
// dumps, screenshots, statuses and messages it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

ProgramResult RunShell(const TempHome& home, const std::string& events,
                       std::map<std::string, std::string> environment = {}) {
    home.Write("events", events);
    environment["ZRN_EVENTS"] = "events";
    return RunProgram("zrngui", "/DEV", home.path(), environment);
}

// The 25 strings of "text_rows" as the dump writes them (the rows hold
// nothing that needs an escape in these tests).
std::vector<std::string> TextRows(const std::string& dump) {
    std::vector<std::string> rows;
    size_t at = dump.find("\"text_rows\": [");
    if (at == std::string::npos) return rows;
    for (int row = 0; row < 25; ++row) {
        const size_t open = dump.find('"', dump.find_first_of("[,", at) + 1);
        const size_t close = dump.find('"', open + 1);
        rows.push_back(dump.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return rows;
}

// Row `row` (1 to 25) of "text_attrs" as numbers.
std::vector<int> AttrRow(const std::string& dump, int row) {
    size_t at = dump.find('[', dump.find("\"text_attrs\": ["));
    for (int r = 0; r < row; ++r) at = dump.find('[', at + 1);
    std::vector<int> attrs;
    const size_t end = dump.find(']', at);
    for (size_t p = at + 1; p < end; p = dump.find(',', p) + 1) {
        attrs.push_back(std::stoi(dump.substr(p)));
        if (dump.find(',', p) > end) break;
    }
    return attrs;
}

std::vector<int> Attrs(int attribute, int times, int rest = 0) {
    std::vector<int> attrs(times, attribute);
    if (rest) attrs.push_back(rest);
    return attrs;
}

TEST(AcceptanceEnvironment, UnknownSettingValuesAreRefusedBeforeTheStart) {
    TempHome home;
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"ZRN_MOUSE", "nonee"},    {"ZRN_MOUSE", ""},      {"ZRN_RUN", "two"},
                 {"ZRN_RUN", "0"},          {"ZRN_RUN", "2x"},      {"ZRN_SCALE", "stretch"},
                 {"ZRN_SCALE", ""},         {"ZRN_STATS", "yes"},   {"ZRN_STATS", "1 "},
                 {"ZRN_EXTENSIONS", "yes"}, {"ZRN_EXTENSIONS", ""}, {"ZRN_EXTENSIONS", "OFF"},
                 {"ZRN_RENDER", "GL"},      {"ZRN_RENDER", ""}};
    for (const auto& c : cases) {
        const ProgramResult result = RunShell(home, "key x\nend\n", {{c.name, c.value}});
        EXPECT_EQ(result.status, 2) << c.name << "=" << c.value;
        EXPECT_NE(result.errors.find(c.name), std::string::npos) << result.errors;
    }
    // The documented values still work, and a start number picks its section.
    EXPECT_EQ(RunShell(home, "key x\nend\n", {{"ZRN_MOUSE", "present"}}).status, 0);
    EXPECT_EQ(RunShell(home, "key x\nend\n",
                       {{"ZRN_SCALE", "fit"}, {"ZRN_STATS", "1"}, {"ZRN_RENDER", "gl"}})
                  .status,
              0);
    EXPECT_EQ(RunShell(home, "key x\nend\n", {{"ZRN_EXTENSIONS", "on"}}).status, 0);
    EXPECT_EQ(RunShell(home, "key x\nend\n", {{"ZRN_EXTENSIONS", "off"}}).status, 0);
    EXPECT_EQ(RunShell(home, "run 2\nkey x\nend\n", {{"ZRN_RUN", "2"}}).status, 0);
}

// Lines ended by CR LF, indented comments and verbs, fractional and default
// gaps, waits, and steps of type and click, all read off the dumped ticks.
TEST(AcceptanceEventScript, TimingRulesReadOffTheDumpedTicks) {
    TempHome home;
    const ProgramResult result = RunShell(home,
                                          "   # an indented comment\r\n"
                                          "\t\r\n"
                                          "+1.5 dump a.json\r\n"   // 1.5
                                          "+0.25 dump b.json\r\n"  // 1.75
                                          "wait 3\r\n"
                                          "dump c.json\r\n"  // 4.75: the wait stands for +3
                                          "type ab\r\n"      // 6.75, 8.75
                                          "dump d.json\r\n"  // 10.75
                                          "  click 5 5\r\n"  // 12.75, release 14.75
                                          "dump e.json\r\n"  // 16.75
                                          "end\r\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::pair<const char*, int> expected[] = {
        {"a.json", 1}, {"b.json", 1}, {"c.json", 4}, {"d.json", 10}, {"e.json", 16}};
    for (const auto& [file, ticks] : expected) {
        auto dump = home.Read(file);
        ASSERT_TRUE(dump) << file;
        EXPECT_EQ(DumpNumber(*dump, "ticks"), ticks) << file;
    }
}

// Window title and control text byte for byte: the quote mark, a backslash,
// a byte of the upper half and a control character; the clock placeholders
// follow ZRN_CLOCK; slot 10 keeps its 25 characters of code 0.
TEST(AcceptanceDump, TextsByteForByteAndTheVirtualClock) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD \"t.zsf\"\nend sub\n");
    home.Write("scripts/t.zsf",
               "sub script_load\n"
               "GUI.SETWINDOW \"Q''x\\\xE9\x01\", 10, 10, 300, 150\n"
               "GUI.SETCONTROL 1, LABEL, \"%date% %time%\", 5, 5, 200, 20\n"
               "end sub\n");
    const ProgramResult result =
        RunShell(home, "key x\ndump d.json\nend\n", {{"ZRN_CLOCK", "2024-02-29 23:59:58"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    auto dump = home.Read("d.json");
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("\"title\": \"Q\\\"x\\\\\xC3\xA9\\u0001\", \"left\": 10"),
              std::string::npos)
        << *dump;
    EXPECT_NE(dump->find("\"file\": \"SCRIPTS\\\\t.zsf\""), std::string::npos);
    EXPECT_NE(dump->find("\"kind\": 3, \"left\": 5, \"top\": 5, \"width\": 200, \"height\": 20, "
                         "\"state\": 0, \"text\": \"02-29-2024 23:59:58\""),
              std::string::npos);
    std::string nulls;
    for (int i = 0; i < 25; ++i) nulls += "\\u0000";
    const size_t slot10 = dump->find("{\"slot\": 10,");
    ASSERT_NE(slot10, std::string::npos);
    EXPECT_NE(dump->find("\"title\": \"" + nulls + "\"", slot10), std::string::npos);
}

struct Box {
    const char* name;
    std::map<std::string, std::string> environment;
    int line1X, line2X, promptX;  // where each centred line must start
};

// Every pixel of the box's frame and bevel, the separator, and the start
// and end of the three centred lines, for both variants.
TEST(AcceptanceMessageBox, BevelSeparatorAndCentredLines) {
    const Box boxes[] = {
        // "Autorun script was not found," / "press F10 for task manager."
        {"continue", {}, 204, 212, 208},
        // "A mouse was not found." / "Check if a driver is loaded."
        {"exit", {{"ZRN_MOUSE", "none"}}, 232, 208, 224},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        TempHome home;
        RunShell(home, "key x\nshot box.png\nkey y\nend\n", box.environment);
        auto shot = ReadPalettedPng(home.path() + "/box.png");
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->palette[1], (std::array<uint8_t, 3>{0, 0, 255}));
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(shot->At(x, 144), 9) << x;
            ASSERT_EQ(shot->At(x, 205), 9) << x;
        }
        for (int y = 145; y <= 204; ++y) {
            ASSERT_EQ(shot->At(189, y), 9) << y;
            ASSERT_EQ(shot->At(449, y), 9) << y;
        }
        EXPECT_EQ(shot->At(190, 145), 7);
        EXPECT_EQ(shot->At(448, 145), 7);
        EXPECT_EQ(shot->At(190, 204), 7);
        for (int y = 146; y <= 203; ++y) EXPECT_EQ(shot->At(191, y), 15) << y;
        for (int x = 192; x <= 447; ++x) {
            EXPECT_EQ(shot->At(x, 146), 15) << x;
            EXPECT_EQ(shot->At(x, 203), 8) << x;
            EXPECT_EQ(shot->At(x, 204), 0) << x;
        }
        EXPECT_EQ(shot->At(191, 204), 0);
        for (int y = 147; y <= 202; ++y) EXPECT_EQ(shot->At(447, y), 8) << y;
        for (int y = 146; y <= 204; ++y) EXPECT_EQ(shot->At(448, y), 0) << y;
        for (int x = 198; x <= 440; ++x) EXPECT_EQ(shot->At(x, 180), 8) << x;
        for (int x = 199; x <= 441; ++x) EXPECT_EQ(shot->At(x, 181), 15) << x;
        EXPECT_EQ(shot->At(197, 180), 7);
        EXPECT_EQ(shot->At(198, 181), 7);

        // Each line's ink lies in its 16-pixel band from its centred start.
        const std::pair<int, int> lines[] = {
            {149, box.line1X}, {164, box.line2X}, {185, box.promptX}};
        for (const auto& [top, start] : lines) {
            int left = 640, right = -1;
            for (int y = top; y < top + 16; ++y)
                for (int x = 192; x <= 446; ++x)
                    if (y != 180 && y != 181 && shot->At(x, y) == 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_GE(left, start) << "line at y " << top;
            EXPECT_LE(left, start + 1) << "line at y " << top;
            EXPECT_EQ(right < 640 - start, true) << "line at y " << top;
            EXPECT_GE(right, 640 - start - 8) << "line at y " << top;
        }
    }
}

// Two windows, slot 2 active: the page through the real program, then "E"
// and "N", the prompt in upper case with its tone, and "2" closing the
// active script so that slot 1 takes over.
TEST(AcceptanceTaskManager, PageConfirmationPromptAndClosingTheActiveScript) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf",
               "sub script_load\nLOAD \"app\\a.zsf\"\nLOAD \"APP\\B.ZSF\"\nend sub\n");
    home.Write("scripts/app/a.zsf",
               "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 150\nend sub\n");
    home.Write("scripts/app/b.zsf",
               "sub script_load\nGUI.SETWINDOW B, 99, 99, 200, 150\nend sub\n");
    const ProgramResult result = RunShell(home,
                                          "key x\nkey F10\ndump page.json\n"
                                          "key e\ndump confirm.json\nkey n\n"
                                          "key r\ntype ab c\ndump prompt.json\n"
                                          "key Backspace\nkey Backspace\nkey Backspace\n"
                                          "key Backspace\nkey Backspace\ndump tone.json\n"
                                          "key Esc\nkey 2\ndump closed.json\n"
                                          "key Esc\ndump back.json\nend\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    auto page = home.Read("page.json");
    ASSERT_TRUE(page);
    const std::vector<std::string> rows = TextRows(*page);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[4].substr(0, 20), "Scripts running:  2 ");
    EXPECT_EQ(rows[5].substr(0, 20), "Free scripts:     7 ");
    EXPECT_EQ(rows[9].substr(0, 26), "ID   Z-ORDER   Script file");
    EXPECT_EQ(rows[10], std::string(80, '-'));
    EXPECT_EQ(rows[11], " 1      2      SCRIPTS\\\\APP\\\\A.ZSF" + std::string(48, ' '));
    EXPECT_EQ(rows[12], " 2      1      SCRIPTS\\\\APP\\\\B.ZSF" + std::string(48, ' '));
    EXPECT_EQ(rows[13], " 3      0" + std::string(71, ' '));
    EXPECT_EQ(rows[24],
              " ESCAPE: Back       E: Exit GUI       R: Run script      0-9: Terminate scripts ");
    EXPECT_EQ(AttrRow(*page, 12), Attrs(23, 80));
    // The active row is written in white up to its last character (79).
    EXPECT_EQ(AttrRow(*page, 13), Attrs(31, 79, 23));
    EXPECT_EQ(AttrRow(*page, 25), Attrs(112, 80));

    auto confirm = home.Read("confirm.json");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(TextRows(*confirm)[24],
              " This will kill all scripts you have running and exit the GUI! Continue (Y/N)?  ");
    auto prompt = home.Read("prompt.json");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(TextRows(*prompt)[24].substr(0, 31), " Script filename: SCRIPTS\\\\AB C");
    EXPECT_NE(prompt->find("\"tones\": []"), std::string::npos);
    auto tone = home.Read("tone.json");
    ASSERT_TRUE(tone);
    EXPECT_NE(tone->find("\"tones\": [[300, 2]]"), std::string::npos) << "one empty Backspace";

    auto closed = home.Read("closed.json");
    ASSERT_TRUE(closed);
    EXPECT_EQ(DumpNumber(*closed, "active"), 1);
    EXPECT_EQ(TextRows(*closed)[12], " 2      0" + std::string(71, ' '));
    EXPECT_EQ(AttrRow(*closed, 12), Attrs(31, 79, 23));
    auto back = home.Read("back.json");
    ASSERT_TRUE(back);
    EXPECT_NE(back->find("\"mode\": \"graphics\""), std::string::npos);
    EXPECT_NE(back->find("\"cursor_visible\": true"), std::string::npos);
}

// Statuses and standard error for the ways a run can end.
TEST(AcceptanceStatus, EachWayOfEndingHasItsStatusAndMessage) {
    TempHome home;
    ProgramResult exitGui = RunShell(home, "key x\nkey y\nkey F10\nkey E\nkey Y\nkey a\nkey b\n");
    EXPECT_EQ(exitGui.status, 0);
    EXPECT_NE(exitGui.errors.find("2 event lines not delivered, from line 6 on"), std::string::npos)
        << exitGui.errors;
    EXPECT_EQ(home.Read("cache/RUN.DAT"), std::string("\xDA\xDB\xDC\xDD\r\n"));

    ProgramResult ranOut = RunShell(home, "key x\n");
    EXPECT_EQ(ranOut.status, 3);
    EXPECT_NE(ranOut.errors.find("ran out"), std::string::npos) << ranOut.errors;

    // Events of a later start are not this start's: nothing is left over.
    ProgramResult later = RunShell(home, "key x\nkey y\nkey F10\nkey E\nkey Y\nrun 2\nkey a\n");
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.errors, "");

    ProgramResult bad = RunShell(home, "key x\n\n# fine\nclick 1\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("events:4"), std::string::npos) << bad.errors;
}

}  // namespace
}  // namespace zrn::test
