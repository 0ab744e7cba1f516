// SPDX-License-Identifier: MIT
// The message box: the shell's only way to tell the user something.
#include "ui/MessageBox.h"

#include "platform/Mouse.h"
#include "platform/Platform.h"
#include "platform/TextHelpers.h"
#include "state/State.h"
#include "ui/Desktop.h"
#include "ui/Text.h"

namespace zrn {

namespace {

constexpr int kFatalMessageStatus = 1;

// Centred on the screen's width; 640 - 8n is always even.
void DrawCentred(const std::string& text, int y) {
    DrawText(text, (640 - 8 * static_cast<int>(text.size())) / 2, y, 0);
}

void WaitForKey() {
    while (Sys().ReadKey().empty()) {
    }
}

// The box with its two lines and the separator, on a cleared desktop.
void DrawBox(const std::string& line1, const std::string& line2) {
    GraphicsScreen& screen = Sys().graphics;
    HideCursor();
    screen.ResetClip();
    screen.SetColourRegister(1, 0, 0, 63);
    screen.FillBox(0, 0, 639, 479, Shell().desktopColour);
    screen.FillBox(190, 145, 448, 204, 7);
    screen.Line(191, 146, 191, 203, 15);
    screen.Line(192, 146, 447, 146, 15);
    screen.Line(192, 203, 447, 203, 8);
    screen.Line(447, 202, 447, 147, 8);
    screen.Line(191, 204, 447, 204, 0);
    screen.Line(448, 204, 448, 146, 0);
    DrawCentred(line1, 149);
    DrawCentred(line2, 164);
    screen.Line(198, 180, 440, 180, 8);
    screen.Line(199, 181, 441, 181, 15);
    Shell().messageShown = line1 + (line2.empty() ? "" : " " + line2);
}

// The box's bottom line: what the key does.
void DrawBottomLine(const std::string& text) {
    DrawCentred(text, 185);
    Shell().messageShown += " " + text;
}

void CloseBox() {
    Shell().messageShown.clear();
    Sys().graphics.FillBox(0, 0, 639, 479, Shell().desktopColour);
    RedrawDesktop();
    ShowCursor();
}

}  // namespace

void MessageBox(const std::string& line1, const std::string& line2, int16_t keepRunning) {
    DrawBox(line1, line2);
    if (keepRunning == -1) {
        DrawBottomLine("Press any key to continue...");
        WaitForKey();
        CloseBox();
        return;
    }
    DrawBottomLine("Press any key to exit...");
    WaitForKey();
    Sys().OpenText();
    Sys().EndProgram(kFatalMessageStatus);
}

bool AskYesNo(const std::string& line1, const std::string& line2) {
    DrawBox(line1, line2);
    DrawBottomLine("Y/N");
    for (;;) {
        // The pointer is read as well, so a host that takes a tap for a key
        // where nothing reads the pointer (the page) does not answer for
        // the user.
        MouseButtons();
        const Key key = Sys().ReadKey();
        if (key.size() != 1) continue;
        const char c = UpperLetter(key[0]);
        if (c == 'Y' || c == '\r' || c == 'N' || c == '\x1b') {
            CloseBox();
            return c == 'Y' || c == '\r';
        }
    }
}

}  // namespace zrn
