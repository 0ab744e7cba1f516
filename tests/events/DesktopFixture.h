// SPDX-License-Identifier: MIT
// Test support for clicks and keys: a started shell with real script windows,
// fed through the main loop.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "shell/MainLoop.h"
#include "shell/StartUp.h"
#include "state/State.h"
#include "tests/support/Headless.h"
#include "ui/Desktop.h"

namespace zrn::test {

// A window script: script_load sets the window from `setUp` lines, then come
// the event subs as whole "sub ... end sub" blocks.
inline std::string WindowScript(const std::string& setUp, const std::string& subs = "") {
    return "sub script_load\n" + setUp + "\nend sub\n" + subs;
}

class DesktopTest : public HeadlessTest {
protected:
    // Writes scripts/<name>, lines ended by CR LF.
    void Script(const std::string& name, const std::string& text) {
        home->Write("scripts/" + name, WithCrLf(text));
    }

    // Starts the shell with an autorun script that loads `names` in order,
    // so that they take slots 1, 2, ... and the last one is active.
    void Start(const std::vector<std::string>& names) {
        std::string autorun = "sub script_load\n";
        for (const std::string& name : names) autorun += "LOAD " + name + "\n";
        Script("shell/autorun.zsf", autorun + "end sub\n");
        // Markers that event subs load to show that they ran.
        for (const char* marker : {"count.zsf", "m1.zsf", "m2.zsf", "m3.zsf", "mw.zsf"})
            Script(marker, "");
        Events("key Enter");  // dismisses the splash
        ASSERT_EQ(StartUp(), -1);
    }

    // Feeds the events to the main loop until the input runs out.
    void Run(const std::string& events) {
        Events(events);
        if (HasFatalFailure()) return;
        EXPECT_EQ(RunUntilEnd([] { MainLoop(); }), 3);
    }

    // Each "dump" line of the events calls `probe` at its moment.
    void OnDump(std::function<void()> probe) {
        platform->dumpState = [probe] {
            probe();
            return std::string("{}");
        };
    }

    // The slots holding `script`, in slot order (markers count sub runs).
    std::vector<int> SlotsOf(const std::string& script) const {
        std::vector<int> found;
        for (int slot = 1; slot <= kScriptSlots; ++slot)
            if (LowerCase(TrimRight(Shell().slots[static_cast<size_t>(slot)].FileName)) ==
                "scripts\\" + script)
                found.push_back(slot);
        return found;
    }
    int Runs(const std::string& marker = "count.zsf") const {
        return static_cast<int>(SlotsOf(marker).size());
    }

    static ScriptSlot& Slot(int slot) { return Shell().slots[static_cast<size_t>(slot)]; }
    static std::string Title(int slot) { return TrimRight(Slot(slot).Title); }
    static ControlRecord& Control(int control) {
        return Shell().controls[static_cast<size_t>(control)];
    }
    static std::string Text(int control) {
        return Shell().controlText[static_cast<size_t>(control)];
    }

    static std::vector<uint8_t> Screen() {
        const uint8_t* pixels = Sys().graphics.Pixels();
        return {pixels, pixels + kScreenWidthPx * kScreenHeightPx};
    }
    // The pixels of an inclusive rectangle, row by row.
    static std::vector<uint8_t> Area(int left, int top, int right, int bottom) {
        std::vector<uint8_t> pixels;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) pixels.push_back(Sys().graphics.Pixel(x, y));
        return pixels;
    }
    static void Repaint() {
        Sys().graphics.FillBox(0, 0, 639, 479, Shell().desktopColour);
        RedrawDesktop();
    }
    // The screen after a full repaint. Take the screen to compare with it
    // into a variable first: in EXPECT_EQ(Screen(), Repainted()) either
    // argument may be evaluated first. PixelsUnlikeRepaint does that for you.
    std::vector<uint8_t> Repainted() {
        backend->endWhenInputRunsOut = false;
        Repaint();
        return Screen();
    }
    // How many pixels of the screen differ from a full repaint of the desktop
    // as it stands. Repaints the screen; window drawing polls, so the run
    // must not end again here.
    int PixelsUnlikeRepaint() {
        const std::vector<uint8_t> shown = Screen();
        backend->endWhenInputRunsOut = false;
        Repaint();
        const std::vector<uint8_t> repainted = Screen();
        int differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != repainted[i];
        return differing;
    }
};

}  // namespace zrn::test
