// SPDX-License-Identifier: MIT
// One click on a button of a nine-window desktop, from the press to the end of
// the dispatch, beside a full repaint of the same desktop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/Summary.h"
#include "events/Dispatch.h"
#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "script/Flow.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Desktop.h"

namespace {

namespace fs = std::filesystem;

// The first poll after a press releases it, so a click costs the system's
// own work and nothing of event-script parsing or virtual time.
class QuickClickBackend final : public zrn::Backend {
public:
    void Poll() override {
        ++polls_;
        platform_->pointer.buttons = 0;
    }
    double Seconds() const override { return static_cast<double>(polls_) * 0.0001; }
    zrn::CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}

private:
    uint64_t polls_ = 0;
};

// Window n of nine, staggered; each has a label and a button whose click sub
// writes the label and redraws the window, as the demo's buttons do.
std::string WindowScript(int n) {
    const std::string left = std::to_string(20 + 40 * (n - 1));
    const std::string top = std::to_string(20 + 30 * (n - 1));
    return "sub script_load\r\n"
           "GUI.SETWINDOW Window " +
           std::to_string(n) + ", " + left + ", " + top +
           ", 220, 160\r\n"
           "GUI.SETCONTROL 1, LABEL, Press the button., 10, 10, 190, 16\r\n"
           "GUI.SETCONTROL 2, BUTTON, Press, 10, 40, 80, 28\r\n"
           "end sub\r\n"
           "sub control2_click\r\n"
           "GUI.SETCONTROL 1, LABEL, \"Pressed at %time%.\", 10, 10, 190, 16\r\n"
           "GUI.DRAWWINDOW\r\n"
           "end sub\r\n";
}

// A started shell in a temporary home with nine windows, slot 9 active and
// in front, and the desktop painted.
class NineWindows {
public:
    NineWindows() : platform_(std::make_unique<QuickClickBackend>()) {
        std::string pattern = (fs::temp_directory_path() / "zrn-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        home_ = pattern;
        fs::create_directories(home_ / "scripts");
        fs::create_directories(home_ / "cache");
        for (int n = 1; n <= zrn::kScriptSlots; ++n)
            std::ofstream(home_ / "scripts" / ("w" + std::to_string(n) + ".zsf"), std::ios::binary)
                << WindowScript(n);
        previousDirectory_ = fs::current_path();
        fs::current_path(home_);

        zrn::InstallPlatform(&platform_);
        zrn::ResetShell();
        zrn::CloseAllFiles();
        platform_.OpenGraphics();
        zrn::ShellState& shell = zrn::Shell();
        shell.desktopColour = 9;
        shell.home = home_.string() + "\\";
        shell.homeOnHost = home_.string();
        for (int slot = 1; slot <= zrn::kScriptSlots; ++slot)
            shell.slots[static_cast<size_t>(slot)].FileName =
                zrn::FixedWidth("", zrn::kFileNameWidth);
        for (int n = 1; n <= zrn::kScriptSlots; ++n)
            zrn::LoadScript("w" + std::to_string(n) + ".zsf");
        // The last one loaded is in front; make it the active window.
        shell.activeSlot = zrn::kScriptSlots;
        zrn::LoadWindowState();
        Repaint();
    }
    ~NineWindows() {
        zrn::CloseAllFiles();
        zrn::InstallPlatform(nullptr);
        fs::current_path(previousDirectory_);
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    static void Repaint() {
        zrn::Sys().graphics.FillBox(0, 0, 639, 479, zrn::Shell().desktopColour);
        zrn::RedrawDesktop();
    }

    // The button of window 9, at client (10,40) of the window at (340,260).
    void Click() {
        const int x = 340 + 7 + 10 + 40, y = 260 + 25 + 40 + 14;
        platform_.pointer = {x, y, 1};
        zrn::DispatchClick(x, y);
    }

    bool Ready() const {
        return zrn::Shell().activeSlot == zrn::kScriptSlots &&
               zrn::Shell().controls[2].Kind == zrn::kButton;
    }

private:
    zrn::Platform platform_;
    fs::path home_;
    fs::path previousDirectory_;
};

void ButtonClick(benchmark::State& state) {
    NineWindows desktop;
    if (!desktop.Ready()) {
        state.SkipWithError("the nine-window desktop did not come up");
        return;
    }
    for (auto _ : state) {
        desktop.Click();
        benchmark::DoNotOptimize(zrn::Sys().graphics.Pixels());
    }
    if (zrn::Shell().controlText[1].rfind("Pressed at", 0) != 0)
        state.SkipWithError("the click sub did not run");
}
BENCHMARK(ButtonClick);

void NineWindowRepaint(benchmark::State& state) {
    NineWindows desktop;
    for (auto _ : state) {
        NineWindows::Repaint();
        benchmark::DoNotOptimize(zrn::Sys().graphics.Pixels());
    }
}
BENCHMARK(NineWindowRepaint);

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterRatio("click", "ButtonClick", "NineWindowRepaint",
                              "full nine-window repaint");
});

}  // namespace
