// SPDX-License-Identifier: MIT
// The real shell driven from outside with script files: windows on the
// screen, statements and subs, clicks, drags, editing and the state files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

class AcceptanceB : public ::testing::Test {
protected:
    void Script(const std::string& relative, const std::string& lines) {
        home.Write("scripts/" + relative, WithCrLf(lines));
    }
    // Runs the shell with /DEV on the event script and expects a clean end.
    void Run(const std::string& events) {
        home.Write("events", events);
        const ProgramResult result =
            RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    std::string Dump(const std::string& file) {
        auto text = home.Read(file);
        EXPECT_TRUE(text) << file;
        return text ? *text : std::string();
    }
    PalettedImage Shot(const std::string& file) {
        auto image = ReadPalettedPng(home.path() + "/" + file);
        EXPECT_TRUE(image) << file;
        return image ? *image : PalettedImage{};
    }
    std::string Cache(const std::string& file) {
        auto bytes = home.Read("cache/" + file);
        return bytes ? *bytes : "<missing>";
    }

    TempHome home;
};

// The object of "slots" (key "slot") or "controls" (key "n") numbered n.
std::string Entry(const std::string& dump, const std::string& key, int n) {
    const size_t at = dump.find("{\"" + key + "\": " + std::to_string(n) + ",");
    if (at == std::string::npos) return "";
    return dump.substr(at, dump.find('}', at) - at + 1);
}

int Number(const std::string& object, const std::string& field) {
    return DumpNumber(object, field);
}

// A text field decoded from its JSON escapes (the tests use ASCII texts).
std::string Text(const std::string& object, const std::string& field) {
    const size_t at = object.find("\"" + field + "\": \"");
    if (at == std::string::npos) return "<none>";
    std::string out;
    for (size_t p = at + field.size() + 5; p < object.size() && object[p] != '"'; ++p) {
        if (object[p] == '\\') ++p;
        out += object[p];
    }
    return out;
}

std::string Slot(const std::string& dump, int n) { return Entry(dump, "slot", n); }
std::string Control(const std::string& dump, int n) { return Entry(dump, "n", n); }

// "kind left top width height state text" of a control, in one string.
std::string ControlSummary(const std::string& dump, int n) {
    const std::string c = Control(dump, n);
    std::string out;
    for (const char* field : {"kind", "left", "top", "width", "height", "state"})
        out += std::to_string(Number(c, field)) + " ";
    return out + Text(c, "text");
}

// "slot:zorder" for every slot on the desktop, in slot order, then the active slot.
std::string Desk(const std::string& dump) {
    std::string out;
    for (int s = 1; s <= 9; ++s) {
        const int z = Number(Slot(dump, s), "zorder");
        if (z) out += std::to_string(s) + ":" + std::to_string(z) + " ";
    }
    return out + "active " + std::to_string(Number(dump, "active"));
}

constexpr const char* kAutorunAB = "sub script_load\nLOAD \"a.zsf\"\nLOAD \"b.zsf\"\nend sub\n";

// The frame of an active and of an inactive window, pixel by pixel against
// the drawing table, the client areas, the centred titles and the desktop.
TEST_F(AcceptanceB, WindowFramesFollowTheTableOnTheRealScreen) {
    Script("shell/autorun.zsf", kAutorunAB);
    Script("a.zsf", "sub script_load\nGUI.SETWINDOW \"0123456789\", 100, 50, 201, 151\nend sub\n");
    Script("b.zsf", "sub script_load\nGUI.SETWINDOW \"0123456789\", 330, 60, 203, 100\nend sub\n");
    // Activation by a press: slot 1 becomes active, slot 2 inactive.
    Run("key x\nclick 200 150\nshot s.png\ndump d.json\nend\n");
    ASSERT_EQ(Desk(Dump("d.json")), "1:1 2:2 active 1");
    const PalettedImage shot = Shot("s.png");
    ASSERT_EQ(shot.width, 640);

    struct Win {
        int x1, y1, x2, y2, client, titleOffset;
    };
    for (const Win w : {Win{100, 50, 301, 201, 15, 60}, Win{330, 60, 533, 160, 7, 62}}) {
        std::map<std::pair<int, int>, int> expected;
        auto line = [&](int ax, int ay, int bx, int by, int colour) {
            for (int y = ay; y <= by; ++y)
                for (int x = ax; x <= bx; ++x) expected[{x, y}] = colour;
        };
        auto outline = [&](int ax, int ay, int bx, int by, int colour) {
            line(ax, ay, bx, ay, colour);
            line(ax, by, bx, by, colour);
            line(ax, ay, ax, by, colour);
            line(bx, ay, bx, by, colour);
        };
        const int x1 = w.x1, y1 = w.y1, x2 = w.x2, y2 = w.y2;
        line(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 0);
        line(x1, y1, x2 - 1, y1, 15);
        line(x1, y1 + 1, x1, y2 - 1, 15);
        line(x2, y1, x2, y2, 0);
        line(x1, y2, x2 - 1, y2, 0);
        line(x2 - 1, y1 + 1, x2 - 1, y2 - 1, 8);
        line(x1 + 1, y2 - 1, x2 - 2, y2 - 1, 8);
        line(x1 + 1, y1 + 1, x2 - 2, y1 + 1, 7);
        line(x1 + 1, y1 + 2, x1 + 1, y2 - 2, 7);
        outline(x1 + 5, y1 + 23, x2 - 5, y2 - 5, 8);
        outline(x1 + 6, y1 + 24, x2 - 6, y2 - 6, 7);
        line(x1 + 7, y1 + 25, x2 - 7, y2 - 7, w.client);
        int wrong = 0;
        for (const auto& [at, colour] : expected) {
            const bool titleRows = at.second >= y1 + 5 && at.second <= y1 + 20 &&
                                   at.first >= x1 + 2 && at.first <= x2 - 2;
            if (!titleRows && shot.At(at.first, at.second) != colour && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << at.first << "," << at.second << " is "
                              << int(shot.At(at.first, at.second)) << ", not " << colour;
        }
        // The title: white ink only from the rounded offset on, 80 pixels at most.
        int first = 9999, last = -1;
        for (int y = y1 + 5; y <= y1 + 20; ++y)
            for (int x = x1 + 2; x <= x2 - 2; ++x)
                if (shot.At(x, y) == 15) first = std::min(first, x), last = std::max(last, x);
        EXPECT_GE(first, x1 + w.titleOffset);
        EXPECT_LE(first, x1 + w.titleOffset + 2);
        EXPECT_LT(last, x1 + w.titleOffset + 80);
        // The desktop right around the window is untouched.
        EXPECT_EQ(shot.At(x1 - 1, y1), 9);
        EXPECT_EQ(shot.At(x2 + 1, y2), 9);
        EXPECT_EQ(shot.At(x1, y2 + 1), 9);
    }
}

// Sub lookup, parsing and statements through a real script; the inactive
// window's controls then stand byte for byte in its two state files.
TEST_F(AcceptanceB, ScriptLinesBecomeControlsAndParkInTheStateFiles) {
    Script("shell/autorun.zsf", kAutorunAB);
    Script("a.zsf",
           "SUB Script_Load\n"
           "GUI.SETWINDOW \"A\", 10, 10, 300, 200\n"
           "gui.setcontrol 1, TEXTBOX, \"  lead, \"\"x\", 10, 10, 90, 21\n"
           "GUI.SETCONTROL 2, CHECKBOX, \"c\", 10, 40, 100, 100\n"
           "GUI.SETCONTROL 3, label, \"He said, ''hi''\", 10, 60, 100, 20\n"
           "GUI.SETCONTROL 4,  Label, \"k\", 10, 90, 100, 20\n"
           "GUI.SETCONTROL 16, LABEL, \"none\", 1, 1, 1, 1\n"
           "GUI.SETCONTROL 0.5, LABEL, \"none\", 1, 1, 1, 1\n"
           "GUI.SETCONTROL 14.5, BUTTON, a\"b,\"c  , -3, 2.5, 3.5, 1E1\n"
           "\tend sub\n"
           "sub other\n"
           "GUI.SETCONTROL 5, FRAME, \"fell through\", 1, 2, 3, 4\n"
           "end sub\n"
           "sub control2_check\n"
           "GUI.SETCONTROL 6, ICON, \"seen\", 1, 1, 100, 100\n"
           "end sub\n");
    Script("b.zsf", "sub script_load\nGUI.SETWINDOW \"B\", 320, 10, 300, 200\nend sub\n");
    // Activate A, tick its check box (hit by its forced 12 x 12 size), then activate B.
    Run("key x\nclick 20 20\nclick 60 76\nclick 28 76\ndump a.json\nclick 330 20\ndump "
        "b.json\nend\n");

    const std::string a = Dump("a.json");
    EXPECT_EQ(Desk(a), "1:1 2:2 active 1");
    EXPECT_EQ(ControlSummary(a, 1), "2 10 10 90 21 0   lead, x");
    EXPECT_EQ(ControlSummary(a, 2), "5 10 40 12 12 -1 c");
    EXPECT_EQ(ControlSummary(a, 3), "3 10 60 100 20 0 He said, \"hi\"");
    EXPECT_EQ(ControlSummary(a, 4), "0 10 90 100 20 0 k");
    EXPECT_EQ(ControlSummary(a, 5), "7 1 2 3 4 0 fell through");
    EXPECT_EQ(ControlSummary(a, 6), "4 1 1 31 31 0 seen");
    EXPECT_EQ(ControlSummary(a, 14), "1 -3 2 4 10 0 ab,c");
    EXPECT_EQ(ControlSummary(a, 15), "0 0 0 0 0 0 ");

    const std::string b = Dump("b.json");
    EXPECT_EQ(Desk(b), "1:2 2:1 active 2");
    EXPECT_EQ(ControlSummary(b, 1), "0 0 0 0 0 0 ");

    auto record = [](std::vector<int> words) {
        std::string bytes;
        for (int w : words) bytes += char(w & 0xFF), bytes += char((w >> 8) & 0xFF);
        return bytes;
    };
    std::string records = record({10, 10, 90, 21, 0, 0, 2}) + record({40, 10, 12, 12, -1, 0, 5}) +
                          record({60, 10, 100, 20, 0, 0, 3}) + record({90, 10, 100, 20, 0, 0, 0}) +
                          record({2, 1, 3, 4, 0, 0, 7}) + record({1, 1, 31, 31, 0, 0, 4});
    for (int i = 7; i <= 13; ++i) records += std::string(14, '\0');
    records += record({2, -3, 4, 10, 0, 0, 1}) + std::string(14, '\0');
    EXPECT_EQ(Cache("dat1_01.tmp"), records);
    std::string texts = "  lead, x\r\nc\r\nHe said, \"hi\"\r\nk\r\nfell through\r\nseen\r\n";
    for (int i = 7; i <= 13; ++i) texts += "\r\n";
    texts += "ab,c\r\n\r\n";
    for (int i = 16; i <= 30; ++i) texts += "\r\n";
    EXPECT_EQ(Cache("dat1_02.tmp"), texts);
    // The active window has no files; a window never active had none either.
    EXPECT_EQ(Cache("dat2_01.tmp"), "<missing>");
    EXPECT_EQ(Cache("dat9_01.tmp"), "<missing>");
}

// A modal window takes the front after the autorun sub and blocks the rest,
// its title band does not drag it; a script that unloads itself in its load
// sub leaves no window and its next lines act on the window that took over.
TEST_F(AcceptanceB, ModalWindowsAndAScriptThatUnloadsItself) {
    Script("shell/autorun.zsf",
           "sub script_load\nLOAD \"  a.zsf  \"\nLOAD \"m.zsf\"\nLOAD \"u.zsf\"\nend sub\n");
    Script("a.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"A title of thirty characters.\", 10, 10, 300, 200\n"
           "GUI.SETCONTROL 1, LABEL, \"%GUIVER%\", 10, 10, 90, 21\n"
           "end sub\n"
           "sub window_click\nGUI.SETCONTROL 2, LABEL, \"window\", 1, 1, 1, 1\nend sub\n");
    Script("m.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"M\", 200, 100, 200, 150\n"
           "GUI.SETMODAL  true \n"
           "GUI.SETCONTROL 1, BUTTON, \"b\", 5, 5, 50, 20\n"
           "end sub\n"
           "sub control1_click\nGUI.SETMODAL yes\nGUI.SETMODAL FALSE\nend sub\n");
    Script("u.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"U\", 0, 0, 100, 100\n"
           "GUI.UNLOAD ME\n"
           "GUI.SETCONTROL 9, LABEL, \"after\", 1, 1, 1, 1\n"
           "end sub\n");
    Run("key x\ndump 0.json\n"
        "click 20 20\ndump 1.json\n"           // on A: the modal window blocks it
        "drag 250 110 300 200\ndump 2.json\n"  // M's title band: no drag
        "click 215 135\ndump 3.json\n"         // M's button: no longer modal
        "click 20 20\ndump 4.json\n"           // now A activates
        "click 20 60\ndump 5.json\nend\n");    // and its window sub runs
    const std::string d0 = Dump("0.json");
    EXPECT_EQ(Desk(d0), "1:2 2:1 active 2");
    EXPECT_EQ(Text(Slot(d0, 1), "file"), "SCRIPTS\\a.zsf");
    EXPECT_EQ(Text(Slot(d0, 1), "title"), "A title of thirty charact");
    EXPECT_EQ(Number(Slot(d0, 2), "modal"), -1);
    EXPECT_EQ(Text(Slot(d0, 3), "file"), "");
    EXPECT_EQ(Text(Control(d0, 9), "text"), "after");
    for (const char* file : {"1.json", "2.json"}) {
        const std::string d = Dump(file);
        EXPECT_EQ(Desk(d), "1:2 2:1 active 2") << file;
        EXPECT_EQ(Number(Slot(d, 2), "left"), 200) << file;
        EXPECT_EQ(Number(Slot(d, 2), "top"), 100) << file;
    }
    EXPECT_EQ(Number(Slot(Dump("3.json"), 2), "modal"), 0);
    const std::string d4 = Dump("4.json");
    EXPECT_EQ(Desk(d4), "1:1 2:2 active 1");
    EXPECT_EQ(Text(Control(d4, 1), "text"), "0.9.4");
    EXPECT_EQ(Text(Control(d4, 2), "text"), "");
    EXPECT_EQ(Text(Control(Dump("5.json"), 2), "text"), "window");
}

// Editing a box of width 90 to its ten characters, codes 127, 175 and 176,
// the edit sub with a jump, SLEEP's bounds on the dumped ticks, and a drag
// to Left -50.
TEST_F(AcceptanceB, EditingJumpsSleepsAndADrag) {
    Script("shell/autorun.zsf", "sub script_load\nLOAD \"a.zsf\"\nend sub\n");
    Script("a.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"A\", 100, 100, 300, 200\n"
           "GUI.SETCONTROL 1, TEXTBOX, \"\", 10, 10, 90, 21\n"
           "GUI.SETCONTROL 2, BUTTON, \"go\", 10, 40, 50, 20\n"
           "end sub\n"
           "sub control1_edit\nGUI.SETCONTROL 3, LABEL, \"edited\", 1, 100, 1, 1\nend sub\n"
           "sub control2_click\n"
           "SLEEP 18\n"
           "GOTO \"there\"\n"
           "GUI.SETCONTROL 4, LABEL, \"skipped\", 1, 1, 1, 1\n"
           "\t$labelset\tTHERE  \n"
           "GUI.SETCONTROL 5, LABEL, \"jumped\", 1, 1, 1, 1\n"
           "SLEEP 300\nSLEEP 600\nSLEEP -5\nSLEEP 0.4\n"
           "GUI.SETCONTROL 6, LABEL, \"slept\", 1, 1, 1, 1\n"
           "end sub\n");
    Run("key x\n"
        "click 120 140\n"
        "type 0123456789AB\nkey code 127\nkey Backspace\nkey code 175\nkey code 176\nkey Enter\n"
        "dump edited.json\n"
        "click 120 170\n"           // released at about tick 48: the click sub starts
        "+30 dump sleeping.json\n"  // tick 78: SLEEP 18 is over, SLEEP 300 not
        "+185 dump slept.json\n"    // tick 263: 18 + 182 ticks and no more
        "drag 150 110 0 10\ndump dragged.json\nend\n");
    const std::string edited = Dump("edited.json");
    EXPECT_EQ(Text(Control(edited, 1), "text"), "012345678\xC2\xAF");  // U+00AF as UTF-8
    EXPECT_EQ(Text(Control(edited, 3), "text"), "edited");
    const std::string sleeping = Dump("sleeping.json");
    EXPECT_EQ(Text(Control(sleeping, 5), "text"), "jumped");
    EXPECT_EQ(Text(Control(sleeping, 4), "text"), "");
    EXPECT_EQ(Text(Control(sleeping, 6), "text"), "");
    EXPECT_EQ(Text(Control(Dump("slept.json"), 6), "text"), "slept");
    const std::string dragged = Dump("dragged.json");
    EXPECT_EQ(Number(Slot(dragged, 1), "left"), -50);
    EXPECT_EQ(Number(Slot(dragged, 1), "top"), 0);
    EXPECT_EQ(Desk(dragged), "1:1 active 1");
}

// Scripts found whatever the letter case, also in a subdirectory; keys typed
// while a sub runs are lost; a typed text keeps its trailing blanks through
// the state files.
TEST_F(AcceptanceB, KeysDuringASubAreLostAndTrailingBlanksSurvive) {
    Script("shell/autorun.zsf", "sub script_load\nLOAD \"A.ZSF\"\nLOAD \"Sub\\B.zsf\"\nend sub\n");
    Script("a.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"A\", 10, 10, 300, 200\n"
           "GUI.SETCONTROL 1, TEXTBOX, \"\", 10, 10, 90, 21\n"
           "end sub\n"
           "sub control1_edit\n"
           "SLEEP 2\nSLEEP 2\nSLEEP 2\nSLEEP 2\nSLEEP 2\nSLEEP 2\nSLEEP 2\nSLEEP 2\n"
           "end sub\n");
    Script("sub/b.zsf", "sub script_load\nGUI.SETWINDOW \"B\", 320, 10, 300, 200\nend sub\n");
    Run("key x\nclick 20 20\n"
        "click 40 50\ntype a  \nkey Enter\ntype xyz\nwait 30\n"
        "dump a.json\nclick 330 20\ndump b.json\nend\n");
    const std::string a = Dump("a.json");
    EXPECT_EQ(Text(Slot(a, 1), "file"), "SCRIPTS\\A.ZSF");
    EXPECT_EQ(Text(Slot(a, 2), "file"), "SCRIPTS\\Sub\\B.zsf");
    EXPECT_EQ(Text(Control(a, 1), "text"), "a  ");
    EXPECT_EQ(Desk(Dump("b.json")), "1:2 2:1 active 2");
    EXPECT_EQ(Cache("dat1_02.tmp").substr(0, 7), "a  \r\n\r\n");
}

// A button's sub closes its own window, which is not the topmost: the window
// in front takes the focus with its parked controls, the sub's later lines
// act on it, and its controls go to its state files when it is left.
TEST_F(AcceptanceB, AWindowClosedByItsOwnSubHandsItsLinesToTheNext) {
    Script("shell/autorun.zsf",
           "sub script_load\nLOAD \"a.zsf\"\nLOAD \"b.zsf\"\nLOAD \"c.zsf\"\nend sub\n");
    Script("a.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"A\", 0, 0, 200, 150\n"
           "GUI.SETCONTROL 1, BUTTON, \"x\", 5, 5, 50, 20\n"
           "end sub\n"
           "sub control1_click\n"
           "GUI.UNLOAD ME\n"
           "GUI.SETCONTROL 5, LABEL, \"from a\", 1, 1, 1, 1\n"
           "end sub\n");
    Script("b.zsf", "sub script_load\nGUI.SETWINDOW \"B\", 300, 0, 200, 150\nend sub\n");
    Script("c.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"C\", 100, 100, 200, 150\n"
           "GUI.SETCONTROL 2, LABEL, \"c own\", 1, 1, 1, 1\n"
           "end sub\n");
    // Pixel (0, 0) of A reaches it: free slots never cover a window.
    Run("key x\ndump 0.json\nclick 0 0\ndump 1.json\nclick 15 35\ndump 2.json\nshot 2.png\n"
        "click 400 50\ndump 3.json\nend\n");
    EXPECT_EQ(Desk(Dump("0.json")), "1:3 2:2 3:1 active 3");
    EXPECT_EQ(Desk(Dump("1.json")), "1:1 2:3 3:2 active 1");
    const std::string closed = Dump("2.json");
    EXPECT_EQ(Desk(closed), "2:2 3:1 active 3");
    EXPECT_EQ(Text(Slot(closed, 1), "file"), "");
    EXPECT_EQ(Text(Control(closed, 2), "text"), "c own");
    EXPECT_EQ(Text(Control(closed, 5), "text"), "from a");
    EXPECT_EQ(Text(Control(closed, 1), "text"), "");
    const PalettedImage shot = Shot("2.png");
    EXPECT_EQ(shot.At(0, 0), 9);       // A is gone from the repainted desktop
    EXPECT_EQ(shot.At(100, 100), 15);  // C's frame stands where it was
    EXPECT_EQ(Desk(Dump("3.json")), "2:1 3:2 active 2");
    std::string texts = "\r\nc own\r\n\r\n\r\nfrom a\r\n";
    for (int i = 6; i <= 30; ++i) texts += "\r\n";
    EXPECT_EQ(Cache("dat3_02.tmp"), texts);
    EXPECT_EQ(Cache("dat1_01.tmp"), "<missing>");
}

// Icon files named with backslashes in any letter case are painted from
// their planes; a missing one is reported once, its text cleared, and the
// window drawn again by its script stays silent.
TEST_F(AcceptanceB, IconsFromTheirFilesAndAMissingOneReportedOnce) {
    std::string data = {31, 0, 31, 0};
    for (int y = 0; y < 31; ++y)
        for (int plane = 0; plane < 4; ++plane) {
            char row[4] = {0, 0, 0, 0};
            for (int x = 0; x < 31; ++x)
                if ((((x + y) % 16) >> plane) & 1) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
            data.append(row, 4);
        }
    home.Write("icons/pic.ico", std::string("\xFD\0\0\0\0", 5) + char(data.size() & 0xFF) +
                                    char(data.size() >> 8) + data);
    Script("shell/autorun.zsf", "sub script_load\nLOAD \"a.zsf\"\nend sub\n");
    Script("a.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"A\", 100, 100, 300, 200\n"
           "GUI.SETCONTROL 1, ICON, \"Icons\\Pic.ICO\", 10, 10, 0, 0\n"
           "GUI.SETCONTROL 2, ICON, \"icons\\none.ico\", 60, 10, 0, 0\n"
           "end sub\n"
           "sub control1_click\nGUI.DRAWWINDOW\nGUI.SETWINDOW \"clicked\", 100, 100, 300, 200\nend "
           "sub\n");
    // The first key ends the splash, the second the icon message.
    Run("key x\nwait 5\ndump message.json\nkey y\nwait 5\nshot s.png\n"
        "click 120 140\nwait 5\nshot t.png\ndump d.json\nend\n");
    const std::string message = Dump("message.json");
    EXPECT_EQ(Text(Control(message, 2), "text"), "");
    EXPECT_EQ(Text(Control(message, 1), "text"), "Icons\\Pic.ICO");
    EXPECT_EQ(Text(Slot(Dump("d.json"), 1), "title"), "clicked");  // no message held the sub
    for (const char* file : {"s.png", "t.png"}) {
        const PalettedImage shot = Shot(file);
        int wrong = 0;
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 31; ++x) wrong += shot.At(117 + x, 135 + y) != (x + y) % 16;
        EXPECT_EQ(wrong, 0) << file;
        EXPECT_EQ(shot.At(167, 135), 15) << file;  // nothing where the missing icon stands
    }
}

// Nine slots at most: the autorun script holds one while it loads eight, so
// its ninth LOAD is refused, as is a missing script; once it is gone a click
// loads into its slot, and the next LOAD is refused again. A window line with
// a quote left open sets nothing but zeros, and the title becomes the name.
TEST_F(AcceptanceB, NineSlotsCentredWindowsAndAnOpenQuote) {
    std::string autorun = "sub script_load\n";
    for (int i = 0; i < 8; ++i) autorun += "LOAD \"w.zsf\"\n";
    autorun += "LOAD \"w.zsf\"\nLOAD \"missing.zsf\"\nend sub\n";
    Script("shell/autorun.zsf", autorun);
    Script("w.zsf",
           "sub script_load\n"
           "GUI.SETWINDOW \"W\", 10, 10, 301, 303\n"
           "GUI.CENTERWINDOW\n"
           "GUI.SETCONTROL 1, BUTTON, \"L\", 5, 5, 50, 20\n"
           "end sub\n"
           "sub control1_click\nLOAD \"q.zsf\"\nLOAD \"q.zsf\"\nend sub\n");
    Script("q.zsf", "sub script_load\nGUI.SETWINDOW \"Title, 10, 10, 200, 100\nend sub\n");
    // Keys: the splash, the two messages of the autorun script, the last message.
    Run("key x\nwait 5\ndump full.json\nkey y\nkey z\nwait 5\ndump started.json\n"
        "click 190 125\nwait 5\ndump refused.json\nkey k\nend\n");
    const std::string full = Dump("full.json");
    EXPECT_EQ(Desk(full), "1:8 2:7 3:6 4:5 5:4 6:3 7:2 8:1 9:17 active 9");
    EXPECT_EQ(Number(Slot(full, 1), "left"), 170);
    EXPECT_EQ(Number(Slot(full, 1), "top"), 88);
    EXPECT_EQ(Desk(Dump("started.json")), "1:8 2:7 3:6 4:5 5:4 6:3 7:2 8:1 active 8");
    const std::string refused = Dump("refused.json");
    EXPECT_EQ(Desk(refused), "1:9 2:8 3:7 4:6 5:5 6:4 7:3 8:2 9:1 active 8");
    const std::string q = Slot(refused, 9);
    EXPECT_EQ(Text(q, "file"), "SCRIPTS\\q.zsf");
    EXPECT_EQ(Text(q, "title"), "The Zarno GUI");
    for (const char* field : {"left", "top", "width", "height"}) EXPECT_EQ(Number(q, field), 0);
}

}  // namespace
}  // namespace zrn::test
