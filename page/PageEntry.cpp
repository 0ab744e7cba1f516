// SPDX-License-Identifier: MIT
// The page's program: the launcher's part and the shell, one start after another, in one tab.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "checker/Check.h"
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
#include "script/Expression.h"
#include "script/Parse.h"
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

// The interpreter's parser and arithmetic run a while on lines like a
// script's as soon as the page waits (the splash), so that the browser has
// compiled them for speed before the first script runs; pure functions
// only, the shell's state untouched.
bool WarmInterpreter(double ms) {
    static const std::string lines[] = {
        "GUI.SETCONTROL 3, BUTTON, \"Button, 12\", 10, 20, 80, 25",
        "GUI.SETWINDOW Window 7, 100, 80, 300, 200",
        "$LABELSET label9",
        "gui.setcontrol 3, Label, Line one||line two, 5, 5, 120, 32",
        "CALC x, %x% + 3 * 2 - 1",
        "IF %i%, <, 5000, again",
        "SET i, 0",
        "GOTO again",
    };
    static const PlaceholderValues values = CheckerPlaceholders();
    static double spentMs = 0;
    constexpr double kWarmMs = 40;
    const double start = emscripten_get_now();
    const double until = start + ms;
    do {
        for (const std::string& line : lines) ParseStatement(line, values, nullptr);
        EvaluateExpression("41 + 3 * 2 - 1");
        EvaluateExpression("(7 \\ 2) MOD 3 ^ 2");
        FormatNumber(37.77777778);
    } while (emscripten_get_now() < until);
    spentMs += emscripten_get_now() - start;
    return spentMs >= kWarmMs;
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
