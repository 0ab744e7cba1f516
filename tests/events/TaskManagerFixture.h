// SPDX-License-Identifier: MIT
// Test support for the task manager and the shutdown: a started shell with
// real script windows, and the text screen captured at each dump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "shell/MainLoop.h"
#include "state/State.h"
#include "tests/events/DesktopFixture.h"
#include "tests/support/Headless.h"
#include "ui/Desktop.h"

namespace zrn::test {

// The text screen as it stood at one "dump" event.
struct Page {
    std::vector<std::string> rows;        // 25 rows of 80 characters
    std::vector<std::vector<int>> attrs;  // foreground + 16 * background
    bool cursorVisible = false;
    ScreenMode mode = ScreenMode::Text;
};

class ScriptedShellTest : public DesktopTest {
protected:
    // Windows w1..wn in a grid in slots 1..n, the last one active. Window w
    // has button 1 at (Left + 27, Top + 45) running `click` and text box 2
    // at (Left + 27, Top + 85).
    void StartWindows(int n, const std::string& unload = "", const std::string& click = "") {
        std::vector<std::string> names;
        for (int w = 1; w <= n; ++w) {
            names.push_back("w" + std::to_string(w) + ".zsf");
            Script(names.back(), "sub script_load\nGUI.SETWINDOW W" + std::to_string(w) + ", " +
                                     std::to_string(WindowLeft(w)) + ", " +
                                     std::to_string(WindowTop(w)) +
                                     ", 200, 140\nGUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 30\n"
                                     "GUI.SETCONTROL 2, TEXTBOX, ab, 10, 50, 90, 20\nend sub\n"
                                     "sub script_unload\n" +
                                     unload +
                                     "\nend sub\n"
                                     "sub control1_click\n" +
                                     click + "\nend sub\n");
        }
        Start(names);
    }
    static int WindowLeft(int w) { return 10 + (w - 1) % 3 * 210; }
    static int WindowTop(int w) { return 10 + (w - 1) / 3 * 150; }
    static std::string ButtonClick(int w) {
        return "click " + std::to_string(WindowLeft(w) + 27) + " " +
               std::to_string(WindowTop(w) + 45);
    }
    static std::string TextBoxClick(int w) {
        return "click " + std::to_string(WindowLeft(w) + 27) + " " +
               std::to_string(WindowTop(w) + 85);
    }

    // Feeds the events to the main loop; the status it ends with (3 when
    // the input ran out and the shell was still running).
    std::optional<int> Run(const std::string& events) {
        Events(events);
        return RunUntilEnd([] { MainLoop(); });
    }

    // Every dump of the events records the text screen into `pages`.
    void CapturePages() {
        platform->dumpState = [this] {
            Page page;
            for (int row = 1; row <= kTextRows; ++row) {
                page.rows.push_back(Sys().text.RowText(row));
                std::vector<int> attrs;
                for (int column = 1; column <= kTextColumns; ++column)
                    attrs.push_back(Sys().text.Cell(row, column).attribute);
                page.attrs.push_back(attrs);
            }
            page.cursorVisible = Sys().text.cursorVisible;
            page.mode = Sys().Mode();
            pages.push_back(page);
            return std::string("{}");
        };
    }

    // The slots holding scripts\<script>, in slot order.
    static std::string Pad(const std::string& text) { return FixedWidth(text, kTextColumns); }

    std::vector<Page> pages;
};

}  // namespace zrn::test
