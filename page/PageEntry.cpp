// SPDX-License-Identifier: MIT
// The page's program: the launcher's part and the shell, one start after another, in one tab.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "launcher/Launcher.h"
#include "launcher/Policy.h"
#include "platform/Backends.h"
#include "platform/EventScript.h"
#include "platform/KeyMap.h"
#include "platform/Mouse.h"
#include "platform/host/Files.h"
#include "platform/host/Process.h"
#include "platform/web/Page.h"
#include "platform/web/WebBackend.h"
#include "script/ScriptCache.h"
#include "shell/StartUp.h"
#include "state/StartToken.h"
#include "state/State.h"

namespace zrn {

namespace {

// The home directory, which the page fills before each start.
std::string PrepareHome() {
    char home[256] = {};
    zrn_prepare_start(home, sizeof home);
    return home;
}
constexpr int kBadSettingsStatus = 2;

struct PageSettings {
    std::string events;  // the event script's text; replay when set
    std::string eventsName;
    CalendarTime start;
    bool mouse = true;
    int lastRun = 0;  // the event script's last start; 0 without a script
};

void Notice(const std::string& text) { zrn_notice(Utf8FromCp437(text).c_str()); }

// The screen in words for the page's live region: the text screen's lines
// (the task manager), else the message box waiting for a key, else the
// active window's title.
std::string ScreenInWords() {
    const Platform& platform = Sys();
    if (platform.mode == ScreenMode::Text) {
        std::string words;
        for (int row = 1; row <= kTextRows; ++row)
            if (const std::string line = TrimRight(platform.text.RowText(row)); !line.empty())
                words += (words.empty() ? "" : "\n") + line;
        return words;
    }
    const ShellState& shell = Shell();
    if (!shell.messageShown.empty()) return "Message: " + shell.messageShown;
    const int active = shell.activeSlot;
    if (active >= 1 && active <= kScriptSlots &&
        !TrimRight(shell.slots[static_cast<size_t>(active)].FileName).empty())
        return "Active window: " + TrimRight(shell.slots[static_cast<size_t>(active)].Title);
    return "The desktop: no window is active.";
}

// The page's settings use the harness's names: ZRN_EVENTS, ZRN_CLOCK and
// ZRN_MOUSE, set by the page from its address. "" or the reason they cannot be used.
std::string ReadSettings(PageSettings& settings) {
    const std::string mouse = Environment("ZRN_MOUSE").value_or("present");
    if (mouse != "present" && mouse != "none")
        return "mouse must be present or none, not '" + mouse + "'";
    settings.mouse = mouse == "present";
    if (const auto clock = Environment("ZRN_CLOCK"); clock && !ParseClock(*clock, settings.start))
        return "clock must be YYYY-MM-DD hh:mm:ss, not '" + *clock + "'";
    if (const auto events = Environment("ZRN_EVENTS")) {
        settings.eventsName = *events;
        const auto text = ReadWholeFile(*events);
        if (!text) return *events + ": cannot read the event script";
        settings.events = *text;
        // A line that cannot be read stops the page before any start, as it
        // stops the program; later starts' lines are read now too.
        std::string error;
        if (!ParseEventScript(settings.events, 1, settings.eventsName, error, &settings.lastRun))
            return error;
    }
    return {};
}

// While the page first waits at the greeting (the splash), one start of the shell runs
// headless in a home of its own on lines like a window script's
// (statements, CALC, IF and GOTO), so that the browser has compiled the
// interpreter for speed before the first script runs. The shell's state
// and the current directory are set aside and put back around it.
constexpr const char* kWarmHome = "/home/warm";
constexpr uint64_t kMostWarmPolls = 200000;

// The greeting gets its key at once; the start ends once the script has
// titled its window.
class WarmBackend final : public Backend {
public:
    void Poll() override {
        const ShellState& shell = Shell();
        if (!keyed_ && !shell.messageShown.empty()) {
            platform_->keys.Push(Key(1, '\r'));
            keyed_ = true;
        } else if ((shell.activeSlot == 1 && shell.slots[1].Title.compare(0, 4, "Warm") == 0) ||
                   ++polls_ > kMostWarmPolls) {
            platform_->EndProgram(0);
        }
    }
    double Seconds() const override { return static_cast<double>(polls_) * 0.0001; }
    CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}

private:
    bool keyed_ = false;
    uint64_t polls_ = 0;
};

std::string WarmScript() {
    std::string text = "sub script_load\r\nSET i, 0\r\nSET x, 0\r\n";
    for (int i = 0; i < 500; ++i) {
        text += "GUI.SETCONTROL " + std::to_string(i % 15 + 1) + ", BUTTON, \"Button, " +
                std::to_string(i) + "\", 10, 20, 80, 25\r\n";
        text += "GUI.SETWINDOW Window " + std::to_string(i) + ", 100, 80, 300, 200\r\n";
        text += "$LABELSET label" + std::to_string(i) + "\r\n";
        text += "CALC x, %x% + " + std::to_string(i % 7) + " * 2 - 1\r\n";
    }
    text += "$LabelSet again\r\nCALC i, %i% + 1\r\nIF %i%, <, 3000, again\r\n";
    return text + "GUI.SETWINDOW Warm, 10, 10, 200, 100\r\nend sub\r\n";
}

bool WarmInterpreter(double /*ms*/) {
    // Only at a start's greeting, before any script runs: nothing of the
    // shell is under way there but the box waiting for its key.
    if (Shell().activeSlot != 0 || Shell().messageShown.empty()) return false;
    Platform& page = Sys();
    const ShellState saved = Shell();
    const std::optional<std::string> home = CurrentDirectory();
    std::array<bool, kMaxFileNumber + 1> open{};
    for (int number = 1; number <= kMaxFileNumber; ++number) open[number] = IsOpen(number);
    if (!home || chdir("/") != 0) return true;
    MakeDirectory("home/warm");
    MakeDirectory("home/warm/scripts");
    MakeDirectory("home/warm/scripts/shell");
    const bool written = WriteWholeFile("home/warm/scripts/shell/autorun.zsf",
                                        "sub script_load\r\nLOAD warm.zsf\r\nend sub\r\n") &&
                         WriteWholeFile("home/warm/scripts/warm.zsf", WarmScript());
    if (written && chdir(kWarmHome) == 0) {
        Platform warm(std::make_unique<WarmBackend>());
        warm.commandTail = kStartToken;
        InstallPlatform(&warm);
        try {
            ShellMain(kStartToken);
        } catch (const ProgramExit&) {
            // Where its window was titled, or at the most polls.
        }
        for (int number = 1; number <= kMaxFileNumber; ++number)
            if (!open[number] && IsOpen(number)) CloseFile(number);
        InstallPlatform(&page);
    }
    ForgetScripts();
    const int back = chdir(home->c_str());
    static_cast<void>(back);  // the home it came from is there still
    Shell() = saved;
    return true;
}

std::unique_ptr<Platform> PlatformForStart(const PageSettings& settings, int run) {
    std::unique_ptr<Platform> platform;
    if (settings.events.empty() && settings.eventsName.empty()) {
        platform = std::make_unique<Platform>(CreatePageBackend());
    } else {
        auto backend = CreateReplayBackend(settings.start);
        std::string error;
        auto events = ParseEventScript(settings.events, run, settings.eventsName, error);
        backend->Queue(std::move(*events));  // read well once, it reads well again
        platform = std::make_unique<Platform>(std::move(backend));
    }
    platform->mouseDriver.present = settings.mouse;
    return platform;
}

// One start of the shell with the start token, as the launcher starts it;
// its exit status.
int RunShell(Platform& platform) {
    platform.commandTail = kStartToken;
    InstallPlatform(&platform);
    int status = 0;
    try {
        ShellMain(kStartToken);
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    platform.backend().Finish(status);
    CloseAllFiles();
    return status;
}

// After the exit marker: the closing screen, until a key or a click asks
// for a new start.
void ShowClosingScreen(Platform& platform, const std::string& reason) {
    platform.OpenText();
    TextScreen& text = platform.text;
    text.Print(reason, true);
    text.Print("", true);
    text.Print("Press any key or click here to start it again.", true);
    try {
        while (platform.ReadKey().empty() && MouseButtons() == 0) {
        }
        while (MouseButtons() != 0) {
        }
    } catch (const ProgramExit&) {
        // Run from the page's editor starts the system again, as a key does.
    }
}

[[noreturn]] void Finish(int status) {
    zrn_done(status);
    // The page stays as it is; nothing more runs.
    for (;;) zrn_wait(1000 * 1000);
}

}  // namespace

}  // namespace zrn

int main() {
    using namespace zrn;
    if (chdir(PrepareHome().c_str()) != 0) {
        std::perror("the page's home");
        zrn_done(1);
        return 1;
    }
    SetScreenWords(ScreenInWords);
    SetIdleWork(WarmInterpreter);
    PageSettings settings;
    if (const std::string error = ReadSettings(settings); !error.empty()) {
        std::fprintf(stderr, "zrngui: %s\n", error.c_str());
        Notice(error);
        Finish(kBadSettingsStatus);
    }
    const bool replay = !settings.eventsName.empty();
    int run = 0;
    int started = 0;
    int failuresInARow = 0;
    for (;;) {
        ++run;
        // Each start may have a home of its own (the design view's).
        if (started++ > 0 && chdir(PrepareHome().c_str()) != 0) {
            std::perror("the page's home");
            Finish(1);
        }
        std::unique_ptr<Platform> platform = PlatformForStart(settings, run);
        const int status = RunShell(*platform);
        if (status == kRestartStatus) {
            std::string ignored;
            ReadRunRequest(ignored);
            InstallPlatform(nullptr);
            run = 0;
            failuresInARow = 0;
            continue;
        }
        std::string command;
        const Reading reading = ReadRunRequest(command);
        std::optional<Next> next = AfterShell(status, failuresInARow);
        if (!next) next = ForRequest(reading, command, false);

        std::string stop;
        const bool exitAsked =
            next->reason == EndReason::ExitMarker || next->reason == EndReason::ExitWithoutMarker;
        if (next->reason == EndReason::DeleteFailed)
            stop = "The run-request file cannot be deleted.";
        else if (exitAsked)
            stop = "The Zarno GUI has ended.";
        else if (next->reason == EndReason::FailedThrice)
            stop = "The Zarno GUI ended with an error three times in a row.";
        else if (next->step == Step::End)
            stop = "The Zarno GUI has ended.";
        else if (next->step == Step::RunCommand)
            // A browser tab runs no programs; the launcher would start the shell after it.
            Notice("This page cannot run commands, so '" + command + "' was not run.");

        // A replay ends with its last scripted start, or where the launcher would.
        if (replay && (!stop.empty() || run >= settings.lastRun)) {
            if (!stop.empty() && !exitAsked) Notice(stop);
            InstallPlatform(nullptr);
            Finish(status);
        }
        if (!stop.empty()) {
            ShowClosingScreen(*platform, stop);
            Notice("");
            run = 0;
            failuresInARow = 0;
        }
        InstallPlatform(nullptr);
    }
}
