// SPDX-License-Identifier: MIT
// Desktop and window painting: the frame table, titles, the level scan,
// the clip of the active window's controls and the missing-icon message.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui/UiTest.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"
#include "ui/Text.h"

namespace zrn::test {
namespace {

class DesktopTest : public UiTest {
protected:
    std::string Column(int x, int y1, int y2) const {
        std::string column;
        for (int y = y1; y <= y2; ++y) column += Row(x, x, y);
        return column;
    }
    std::vector<uint8_t> Screen() const {
        return {Sys().graphics.Pixels(),
                Sys().graphics.Pixels() + kScreenWidthPx * kScreenHeightPx};
    }
    // A title of full blocks shows exactly where its first column falls.
    static std::string Blocks(int n) { return std::string(static_cast<size_t>(n), '\xDB'); }
};

TEST_F(DesktopTest, ActiveWindowGolden) {
    Window(1, 40, 40, 240, 160, "Active window", 1);
    Shell().activeSlot = 1;
    DrawWindow(1);
    ExpectGolden("window_active");
}

TEST_F(DesktopTest, InactiveWindowGolden) {
    Window(1, 40, 40, 240, 160, "Inactive window", 2);
    Window(2, 400, 300, 100, 100, "Other", 1);
    Shell().activeSlot = 2;
    Control(1, kButton, 10, 10, 80, 24, "Hidden");  // the active slot's, not drawn here
    DrawWindow(1);
    ExpectGolden("window_inactive");
}

TEST_F(DesktopTest, FrameFollowsTheTableAcrossAndDown) {
    const int x1 = 100, y1 = 80, width = 200, height = 150, x2 = x1 + width, y2 = y1 + height;
    for (const int active : {1, 2}) {
        Window(1, x1, y1, width, height, "T", 1);
        Shell().activeSlot = static_cast<int16_t>(active);
        DrawWindow(1);
        const char client = active == 1 ? 'f' : '7';
        EXPECT_EQ(Row(x1, x2, y1 + 100),
                  "f700087" + std::string(static_cast<size_t>(width + 1 - 14), client) + "7800080");
        // Down a column clear of the title: bevel, title bar, border, client.
        EXPECT_EQ(Column(x1 + 10, y1, y2),
                  "f7" + std::string(21, '0') + "87" +
                      std::string(static_cast<size_t>(height + 1 - 32), client) + "7800080");
        EXPECT_EQ(Pixel(x2, y1), 0);
        EXPECT_EQ(Pixel(x1, y2), 0);
        EXPECT_EQ(Pixel(x2 - 1, y1 + 1), 8);
        EXPECT_TRUE(OutsideIs(x1, y1, x2, y2, kDesktop));
    }
}

TEST_F(DesktopTest, TitleIsCentredWithHalvesToEven) {
    struct Case {
        int width, length, offset;
    };
    // 60.5 goes to 60 and 61.5 to 62; a title wider than the window starts left of it.
    for (const Case c :
         {Case{201, 10, 60}, Case{203, 10, 62}, Case{200, 10, 60}, Case{100, 25, -50}}) {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        Window(1, 100, 100, c.width, 100, Blocks(c.length), 1);
        DrawWindow(1);
        const int first = 100 + c.offset, last = first + 8 * c.length - 1;
        EXPECT_EQ(Pixel(first, 105), 15) << c.width;
        EXPECT_NE(Pixel(first - 1, 105), 15) << c.width;
        EXPECT_EQ(Pixel(last, 105), 15) << c.width;
        EXPECT_NE(Pixel(last + 1, 105), 15) << c.width;
    }
}

TEST_F(DesktopTest, EmptyTitleBecomesTheProductNameForGood) {
    Window(1, 50, 50, 300, 100, "   ", 1);
    DrawWindow(1);
    EXPECT_EQ(Shell().slots[1].Title, FixedWidth("The Zarno GUI", kTitleWidth));
    const std::vector<uint8_t> painted = Screen();
    Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
    Window(1, 50, 50, 300, 100, "The Zarno GUI", 1);
    DrawWindow(1);
    EXPECT_EQ(Screen(), painted);
}

TEST_F(DesktopTest, SlotsWithoutAWindowDrawNothing) {
    Window(1, 50, 50, 300, 100, "Gone", 1).FileName = FixedWidth("", kFileNameWidth);
    ScriptSlot& internal = Shell().slots[kInternalSlot];  // always "in use", never a window
    internal.Left = 110, internal.Top = 80, internal.Width = 420, internal.Height = 320;
    internal.ZOrder = 1;
    Shell().activeSlot = kInternalSlot;
    DrawWindow(1);
    DrawWindow(kInternalSlot);
    DrawWindow(0);
    EXPECT_TRUE(OutsideIs(0, 0, -1, -1, kDesktop));
    RedrawDesktop();
    EXPECT_TRUE(OutsideIs(461, 465, 636, 479, kDesktop));  // the version line only
}

TEST_F(DesktopTest, VersionLineStandsInTheLowerRightCorner) {
    RedrawDesktop();
    EXPECT_TRUE(OutsideIs(461, 465, 636, 479, kDesktop));
    const std::vector<uint8_t> painted = Screen();
    Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
    DrawText("The Zarno GUI v. 0.9.4", 461, 465, 15);
    EXPECT_EQ(Screen(), painted);
}

TEST_F(DesktopTest, WindowsArePaintedBackToFront) {
    Window(1, 100, 100, 200, 150, "Front", 1);
    Window(4, 150, 150, 200, 150, "Back", 3);
    Window(6, 200, 50, 200, 150, "Middle", 2);
    Shell().activeSlot = 1;
    RedrawDesktop();
    EXPECT_EQ(Pixel(250, 150), 15);  // slot 1's white client over slot 6's grey one
    EXPECT_EQ(Pixel(320, 150), 7);   // slot 6's client over slot 4's top bevel
    EXPECT_EQ(Pixel(340, 290), 7);   // slot 4 where nothing covers it
}

TEST_F(DesktopTest, ASharedZOrderIsPaintedOnceOnly) {
    Window(3, 20, 20, 100, 100, "A", 2);
    Window(5, 300, 20, 100, 100, "B", 2);  // the scan has moved on when it meets this one
    Window(7, 20, 300, 100, 100, "C", 1);
    RedrawDesktop();
    EXPECT_EQ(Pixel(20, 20), 15);
    EXPECT_EQ(Pixel(300, 20), kDesktop);
    EXPECT_TRUE(BoxIs(300, 20, 400, 120, kDesktop));
    EXPECT_EQ(Pixel(20, 300), 15);
}

TEST_F(DesktopTest, WindowAtLeftMinusTwentyIsPaintedFromThere) {
    Window(1, -20, 50, 200, 150, "Edge", 1);
    Shell().activeSlot = 1;
    DrawWindow(1);
    EXPECT_EQ(Row(0, 3, 150), "ffff");            // client area, not a bevel clamped to the edge
    EXPECT_EQ(Row(0, 3, 50), "ffff");             // the top bevel line, cut at the screen edge
    EXPECT_EQ(Row(172, 181, 150), "ff78000809");  // the right side ends at x1 + Width
}

TEST_F(DesktopTest, ControlsAreClippedToTheClientArea) {
    Window(1, 50, 50, 200, 150, "Clip", 1);  // client 57..243 x 75..193
    Shell().activeSlot = 1;
    Control(1, kLabel, 150, 0, 10, 10, Blocks(20));  // runs past the right side
    Control(2, kLabel, 0, 110, 10, 10, Blocks(2));   // runs past the bottom
    DrawWindow(1);
    EXPECT_EQ(Row(241, 246, 80), "000780");
    EXPECT_EQ(Column(60, 190, 196), "0000780");
    const ClipRect& clip = Sys().graphics.Clip();  // the whole screen again afterwards
    EXPECT_EQ(std::vector<int>({clip.left, clip.top, clip.right, clip.bottom}),
              std::vector<int>({0, 0, 639, 479}));
}

TEST_F(DesktopTest, ClipIsCorrectedWhereTheClientLeavesTheScreen) {
    // Icons are put whole or not at all, so they show where the clip ends.
    home->Write("i.ico", BlockImageFile(31, 31, [](int, int) { return 4; }));
    struct Case {
        int left, top, iconX, iconY;
        bool shown;
    };
    const Case cases[] = {
        {500, 400, 609, 449, true},   // right and bottom become 639 and 479
        {500, 400, 610, 449, false},  // one column past the screen
        {500, 400, 609, 450, false},  // one row past the screen
        {-20, -30, 0, 0, true},       // left and top become 0
        {-20, -30, -1, 0, false},
        {100, 100, 106, 125, false},  // left of the client area: no correction there
        {100, 100, 107, 125, true},
    };
    for (const Case& c : cases) {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        Window(1, c.left, c.top, 300, 200, "Icon", 1);
        Shell().activeSlot = 1;
        Control(1, kIcon, c.iconX - (c.left + 7), c.iconY - (c.top + 25), 31, 31, "i.ico");
        DrawWindow(1);
        const int x = std::max(c.iconX, 0), y = std::max(c.iconY, 0);
        EXPECT_EQ(Pixel(x + 15, y + 15) == 4, c.shown) << c.iconX << "," << c.iconY;
    }
}

TEST_F(DesktopTest, ARefusedClipLeavesTheControlsUnclipped) {
    Window(1, 700, 100, 100, 100, "Away", 1);  // wholly right of the screen
    Shell().activeSlot = 1;
    Control(1, kLabel, -650, 0, 10, 10, Blocks(1));
    DrawWindow(1);
    EXPECT_TRUE(BoxIs(57, 125, 64, 140, 0));
    EXPECT_EQ(Sys().graphics.Clip().left, 0);
}

TEST_F(DesktopTest, WindowsFarOffTheScreenDrawNothingAndNothingWraps) {
    struct Case {
        int left, top, width, height;
    };
    // In 16 bits the right or bottom edges of the first three would wrap onto the screen.
    for (const Case c :
         {Case{32000, 100, 30000, 200}, Case{100, 32000, 200, 32000}, Case{32700, 32700, 100, 100},
          Case{-32000, 100, 300, 200}, Case{-32768, -32768, 32767, 32767 - 500}}) {
        Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
        Window(1, c.left, c.top, c.width, c.height, "Far", 1);
        Shell().activeSlot = 1;
        Control(1, kButton, 100, 100, 200, 30, "Far button");
        Control(2, kTextBox, 300, 10, 100, 20, "Far text");
        Control(3, kCheckBox, 20, 20, 13, 13);
        Control(4, kLabel, 20, 60, 13, 13, "Far||label");
        DrawWindow(1);
        EXPECT_TRUE(OutsideIs(0, 0, -1, -1, kDesktop)) << c.left << "," << c.top;
    }
}

TEST_F(DesktopTest, InactiveWindowsShowNoControlsAndKindsSixAndSevenNoMark) {
    Window(1, 50, 50, 200, 150, "One", 2);
    Window(2, 300, 50, 200, 150, "Two", 1);
    Shell().activeSlot = 2;
    Control(1, kButton, 10, 10, 60, 20, "OK");
    Control(2, kRadioButton, 10, 40, 60, 20, "radio");
    Control(3, kFrame, 0, 0, 150, 100, "frame");
    DrawWindow(1);
    EXPECT_TRUE(BoxIs(57, 75, 243, 193, 7));
    Control(1, kNoControl, 0, 0, 0, 0);
    DrawWindow(2);
    EXPECT_TRUE(BoxIs(307, 75, 493, 193, 15));
}

TEST_F(DesktopTest, TextBoxesWithoutSizeAreSkipped) {
    Window(1, 50, 50, 200, 150, "Boxes", 1);
    Shell().activeSlot = 1;
    Control(1, kTextBox, 10, 10, 0, 20, "no width");
    Control(2, kTextBox, 10, 40, 80, 0, "no height");
    Control(3, kTextBox, 10, 70, -5, 20, "negative");
    DrawWindow(1);
    EXPECT_TRUE(BoxIs(57, 75, 243, 193, 15));
}

TEST_F(DesktopTest, CursorIsHiddenWhileAWindowIsPaintedAfterTheRetrace) {
    Window(1, 50, 50, 200, 150, "Cursor", 1);
    std::vector<bool> shownAtRetrace;
    platform->dumpState = [&] {
        shownAtRetrace.push_back(Sys().CursorShown());
        return std::string("{}");
    };
    Events("+0 dump probe.json");
    ASSERT_TRUE(Sys().CursorShown());
    DrawWindow(1);
    EXPECT_EQ(shownAtRetrace, std::vector<bool>{false});  // delivered at the retrace wait
    EXPECT_TRUE(Sys().CursorShown());
}

TEST_F(DesktopTest, AMissingIconIsReportedOnceAndItsTextCleared) {
    backend->endWhenInputRunsOut = true;  // a second message would end the run, not hang
    Window(1, 50, 50, 200, 150, "Icons", 1);
    Shell().activeSlot = 1;
    Control(1, kIcon, 10, 10, 31, 31, "ICONS\\MISSING.ICO");
    Control(2, kButton, 60, 10, 60, 20, "After");
    Events("+1 shot message.png\nkey x");
    EXPECT_EQ(RunUntilEnd([] { DrawWindow(1); }), std::nullopt);
    EXPECT_EQ(Shell().controlText[1], "");
    EXPECT_EQ(Shell().controls[1].Kind, kIcon);
    EXPECT_TRUE(Sys().keys.Empty());
    EXPECT_TRUE(Sys().CursorShown());

    // The message as it stood: both lines centred in the grey box.
    const IndexedImage message = ReadIndexedPng(home->path() + "/message.png");
    ASSERT_EQ(message.width, 640);
    Sys().graphics.FillBox(190, 145, 448, 204, 7);
    DrawText("An icon was not found:", (640 - 8 * 22) / 2, 149, 0);
    DrawText("ICONS\\MISSING.ICO", (640 - 8 * 17) / 2, 164, 0);
    for (int y = 147; y <= 179; ++y)
        for (int x = 193; x <= 445; ++x) ASSERT_EQ(message.At(x, y), Pixel(x, y)) << x << "," << y;

    // The message box repainted the whole desktop: the window with its button, no icon.
    Sys().graphics.FillBox(0, 0, 639, 479, kDesktop);
    DrawWindow(1);
    const std::vector<uint8_t> repainted = Screen();
    EXPECT_EQ(Pixel(117 + 5, 85 + 5), 7);  // the button's face
    EXPECT_EQ(Pixel(67 + 15, 85 + 15), 15);
    // Later paints are silent: a message box now would run out of input.
    EXPECT_EQ(RunUntilEnd([] { RedrawDesktop(); }), std::nullopt);
    EXPECT_EQ(Screen()[100 * 640 + 100], repainted[100 * 640 + 100]);
}

TEST_F(DesktopTest, TwoMissingIconsAreReportedOnceEach) {
    backend->endWhenInputRunsOut = true;
    Window(1, 50, 50, 200, 150, "Icons", 1);
    Shell().activeSlot = 1;
    Control(3, kIcon, 10, 10, 31, 31, "first.ico");
    Control(7, kIcon, 50, 10, 31, 31, "second.ico");
    home->Write("third.ico", BlockImageFile(31, 31, [](int, int) { return 4; }));
    Control(9, kIcon, 90, 10, 31, 31, "third.ico");
    Events("key a\nkey b");
    EXPECT_EQ(RunUntilEnd([] { RedrawDesktop(); }), std::nullopt);
    EXPECT_EQ(backend->Pending(), 0u);
    EXPECT_TRUE(Sys().keys.Empty());  // one key for each message, none left over
    EXPECT_EQ(Shell().controlText[3], "");
    EXPECT_EQ(Shell().controlText[7], "");
    EXPECT_EQ(Pixel(ControlX(9) + 15, ControlY(9) + 15), 4);  // the icon that exists is there
    EXPECT_TRUE(Sys().CursorShown());
}

}  // namespace
}  // namespace zrn::test
