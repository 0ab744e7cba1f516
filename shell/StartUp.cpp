// SPDX-License-Identifier: MIT
// The shell's entry: the command-line check, the start-up and its error screens.
#include "shell/StartUp.h"

#include <new>

#include "events/ClickSpots.h"
#include "events/TaskManager.h"
#include "platform/Mouse.h"
#include "platform/Platform.h"
#include "platform/host/DirectoryListings.h"
#include "platform/host/Files.h"
#include "platform/host/OwnDirectory.h"
#include "platform/host/Process.h"
#include "script/RunSub.h"
#include "script/Shutdown.h"
#include "script/Trace.h"
#include "shell/Dump.h"
#include "shell/MainLoop.h"
#include "shell/StartUpErrors.h"
#include "state/FileExists.h"
#include "state/LeftoverFiles.h"
#include "state/ShellStatus.h"
#include "state/StartToken.h"
#include "state/State.h"
#include "ui/CloseSlot.h"
#include "ui/Desktop.h"
#include "ui/MessageBox.h"

namespace zrn {

namespace {

// Statuses of the ways the shell ends other than its shutdown.
constexpr int kRefusedStatus = 1;
constexpr int kStartUpErrorStatus = 1;
constexpr int kHardwareStatus = 1;

void PrintLines(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) Sys().text.Print(line, true);
}

// Polls until ReadKey gives a key that is not empty; the key itself is dropped.
void WaitForKey() {
    while (Sys().ReadKey().empty()) {
    }
}

const std::initializer_list<std::string> kHardwareMessage = {
    "The screen resolution the GUI uses, 640x480 (16 colors) VGA, is not supported by your",
    "hardware.", "", "This computer cannot run " + kProductName + "."};

const std::initializer_list<std::string> kRefusalNotice = {
    "", "This program is a part of The Zarno GUI and should not be started directly.",
    "Run zarno instead.", ""};

[[noreturn]] void ShowHardwareMessage() {
    Sys().OpenText();
    PrintLines(kHardwareMessage);
    PrintLines({"", "Press any key to exit."});
    WaitForKey();
    Sys().EndProgram(kHardwareStatus);
}

[[noreturn]] void ShowStartUpError(int16_t error) {
    Sys().OpenText();
    TextScreen& text = Sys().text;
    PrintLines({"An error occurred while trying to start " + kProductName + ".", "",
                "Technical information about the error:", ""});
    text.Print("Error code:", false);
    text.PrintNumber(error, true);
    PrintLines({"Error info: " + StartUpErrorText(error), "",
                "Consult the documentation for help and further information.", "", "",
                "Press any key to exit."});
    WaitForKey();
    Sys().EndProgram(kStartUpErrorStatus);
}

int16_t RunStartUpSteps() {
    ShellState& shell = Shell();
    if (!Sys().OpenGraphics()) ShowHardwareMessage();

    MessageBox(VersionLine(), "By " + kAuthorCredit, -1);

    shell.desktopColour = 9;
    Sys().graphics.FillBox(0, 0, 639, 479, shell.desktopColour);

    const std::optional<std::string> directory = CurrentDirectory();
    if (!directory) return kErrorPathNotFound;
    shell.home = *directory;
    shell.homeOnHost = *directory;
    if (shell.home.empty() || (shell.home.back() != '\\' && shell.home.back() != '/'))
        shell.home += '\\';

    if (ResetMouse() == 0) MessageBox("A mouse was not found.", "Check if a driver is loaded.", 0);

    for (int slot = 1; slot <= kScriptSlots; ++slot)
        shell.slots[static_cast<size_t>(slot)].FileName = FixedWidth("", kFileNameWidth);

    // The cache is made when first needed. Every entry named like a file
    // the system leaves there goes, FIFOs and links too: none of them may
    // stand in for one later; a cache that is a link is never used at all.
    const OwnDirectory cache = InspectOwnDirectory(shell.homeOnHost, kCacheDirectory);
    if (cache.state == OwnDirectoryState::Refused)
        MessageBox("Cannot use the directory " + kCacheDirectory + ":", cache.why, -1);
    DeleteLeftoverFiles(shell.homeOnHost);

    if (FileExists(kAutorunScript) == 0) {
        MessageBox("Autorun script was not found,", "press F10 for task manager.", -1);
    } else {
        ScriptSlot& autorun = shell.slots[kScriptSlots];
        autorun.FileName = FixedWidth(kAutorunScript, kFileNameWidth);
        autorun.ZOrder = 9;
        ++shell.loads[kScriptSlots];
        shell.activeSlot = kScriptSlots;
        RunSub("script_load", kScriptSlots);
        if (LowerCase(TrimRight(shell.slots[kScriptSlots].FileName)) == kAutorunScript)
            CloseSlot(kScriptSlots, -1);
    }

    Sys().graphics.FillBox(0, 0, 639, 479, shell.desktopColour);
    RedrawDesktop();
    return kStartUpSucceeded;
}

// Leading blanks are skipped, but the rest must match whole: "  /dev" is accepted and "/dev " with
// a trailing blank is not.
bool CommandLineAccepted(const std::string& tail) {
    size_t start = 0;
    while (start < tail.size() && tail[start] == ' ') ++start;
    const std::string command = UpperCase(tail.substr(start));
    return command == kStartToken || command == "/DEV";
}

}  // namespace

// Turns running out of memory into an error number for the error screen; other exceptions pass
// through to the caller.
int16_t StartUp() {
    try {
        return RunStartUpSteps();
    } catch (const std::bad_alloc&) {
        return kErrorOutOfMemory;
    }
}

int ShellWithoutScreen(const std::string& commandTail, const std::string& reason) {
    if (!CommandLineAccepted(commandTail)) {
        for (const std::string& line : kRefusalNotice) WriteStandardOutput(line + "\n");
        return kRefusedStatus;
    }
    // The reason alone: the hardware message would blame the machine for a
    // missing display, and the launcher does not try again.
    WriteStandardError("zrngui: " + reason + "\n");
    return kNoWindowStatus;
}

void ShellMain(const std::string& commandTail) {
    // Directories listed to match a name's case are listed once per pass.
    const LookupPasses passes;
    ResetShell();
    // Checked with the other settings before the platform was made.
    Shell().extensions = Environment("ZRN_EXTENSIONS").value_or("on") != "off";
    if (!CommandLineAccepted(commandTail)) {
        // The notice goes to the screen as it stands and to the terminal it came from.
        PrintLines(kRefusalNotice);
        for (const std::string& line : kRefusalNotice) WriteStandardOutput(line + "\n");
        Sys().EndProgram(kRefusedStatus);
    }
    Sys().dumpState = DumpState;
    Sys().onCloseRequest = [] { Shutdown(0, 0); };
    Sys().onUnseenPress = TraceUnseenPress;
    Sys().clickPoint = ClickPoint;
    Sys().clickSpotAt = ClickSpotAt;
    Sys().onEndSignal = ShutdownOnSignal;
    SetTaskManagerHook(TaskManager);
    const int16_t result = StartUp();
    if (result == kStartUpSucceeded) MainLoop();
    ShowStartUpError(result);
}

}  // namespace zrn
