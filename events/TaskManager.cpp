// SPDX-License-Identifier: MIT
// The text-mode task manager opened with F10: the main page and its keys.
#include "events/TaskManager.h"

#include <cstdint>
#include <string>

#include "events/TaskManagerPages.h"
#include "platform/Platform.h"
#include "platform/host/Process.h"
#include "script/Numbers.h"
#include "script/Shutdown.h"
#include "state/ManualPlace.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/CloseSlot.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

const std::string kKeyLine =
    " ESCAPE: Back       E: Exit GUI       R: Run script      0-9: Terminate scripts ";
const std::string kExitQuestion =
    " This will kill all scripts you have running and exit the GUI! Continue (Y/N)?";
const Key kKeyEscape = "\x1B";
constexpr size_t kListedNameWidth = 64;

void PrintAt(int row, int column, const std::string& text) {
    Sys().text.Locate(row, column);
    Sys().text.Print(text, false);
}

int CentredColumn(const std::string& text) {
    return RoundToInt((kTextColumns - static_cast<double>(text.size())) / 2);
}

void PrintCentred(int row, const std::string& text) { PrintAt(row, CentredColumn(text), text); }

int RunningScripts() {
    int running = 0;
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        if (SlotInUse(slot)) ++running;
    return running;
}

void DrawSlotRow(int slot) {
    const ShellState& shell = Shell();
    const ScriptSlot& record = shell.slots[static_cast<size_t>(slot)];
    TextScreen& text = Sys().text;
    const bool active = slot == shell.activeSlot && SlotInUse(slot);
    text.SetColours(active ? 15 : 7, 1);
    // Slot 1 lands on row 12, just below the headings on row 10 and the rule on row 11.
    text.Locate(11 + slot, 1);
    text.PrintNumber(slot, false);
    text.Print("    ", false);
    text.PrintNumber(record.ZOrder, false);
    text.Print("     ", false);
    text.Print(UpperCase(record.FileName.substr(0, kListedNameWidth)), false);
}

// Y ends the system without asking any script; N goes back.
void ConfirmExit() {
    ShowOnKeyLine(kExitQuestion, 1);
    for (;;) {
        const Key key = UpperCase(Sys().ReadKey());
        if (key == "Y") Shutdown(0, 0);
        if (key == "N") return;
    }
}

// The window a sub or an edit was working in when F10 was read there.
struct WorkingWindow {
    int slot = 0;  // 0: none, from the main loop
    uint32_t load = 0;
};

// Work under way goes on in its own window: whatever ending other scripts
// or R made active meanwhile, that window, while it is there, is the active
// slot again. The slot that was active instead, or 0 when nothing changed.
int ReturnToWorkingWindow(const WorkingWindow& working) {
    ShellState& shell = Shell();
    const int previous = shell.activeSlot;
    if (working.slot == 0 || previous == working.slot || !SameScriptIn(working.slot, working.load))
        return 0;
    if (SlotInUse(previous)) SaveWindowState();
    shell.activeSlot = static_cast<int16_t>(working.slot);
    LoadWindowState();
    return previous;
}

}  // namespace

void ShowOnKeyLine(const std::string& text, int column) {
    // Without the blanking, a shorter text would leave the tail of a longer one behind, as after a
    // backspace in the run-script prompt.
    PrintAt(kTextRows, 1, std::string(kTextColumns, ' '));
    PrintAt(kTextRows, column, text);
}

void ErrorTone() { Sys().Tone(300, 2); }

void DrawTaskManagerPage() {
    TextScreen& text = Sys().text;
    text.SetColours(7, 1);
    text.Clear();
    text.SetCursorVisible(false);
    PrintCentred(1, kProductName + " v. " + kVersion + ", by " + kAuthorCredit);
    // Found once: the shell does not move while it runs.
    static const std::string manual = ManualPlace(ProgramDirectory());
    PrintCentred(2, manual);
    // Underlined one column past it on either side, whatever its length
    // (column 27 for a place as long as the source tree's).
    PrintAt(3, CentredColumn(manual) - 1, std::string(manual.size() + 2, '-'));
    const int running = RunningScripts();
    PrintAt(5, 1, "Scripts running: ");
    text.PrintNumber(running, false);
    PrintAt(6, 1, "Free scripts:    ");
    text.PrintNumber(kScriptSlots - running, false);
    PrintAt(10, 1, "ID   Z-ORDER   Script file");
    PrintAt(11, 1, std::string(kTextColumns, '-'));
    for (int slot = 1; slot <= kScriptSlots; ++slot) DrawSlotRow(slot);
    // Exactly 80 characters and no line end, so the screen does not scroll.
    text.SetColours(0, 7);
    PrintAt(kTextRows, 1, kKeyLine);
}

void LeaveTaskManager() {
    // The graphics screen must be open before anything is painted, and the fill must come before
    // the windows drawn over it. ShowCursor comes last and pairs with the HideCursor at the start
    // of TaskManager.
    Sys().OpenGraphics();
    Sys().graphics.FillBox(0, 0, 639, 479, Shell().desktopColour);
    RedrawDesktop();
    ShowCursor();
}

void TaskManager(OpenedFrom opener) {
    const int16_t active = Shell().activeSlot;
    // From the main loop there is no work under way: the window in front
    // takes over from one that was ended.
    const WorkingWindow working =
        opener == OpenedFrom::MainLoop
            ? WorkingWindow{}
            : WorkingWindow{active, Shell().loads[static_cast<size_t>(active)]};
    HideCursor();
    Sys().OpenText();
    DrawTaskManagerPage();
    for (;;) {
        const Key key = UpperCase(Sys().ReadKey());
        if (key.empty()) continue;
        if (key == "E") {
            ConfirmExit();
            DrawTaskManagerPage();
        } else if (key == "R") {
            if (RunScriptPrompt(opener) == PromptOutcome::ScriptLoaded) {
                // The desktop is up again, drawn as the newcomer's load left it.
                if (const int previous = ReturnToWorkingWindow(working)) {
                    HideCursor();
                    DrawWindow(previous);
                    DrawWindow(working.slot);
                    ShowCursor();
                }
                return;
            }
            DrawTaskManagerPage();
        } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
            // The script's unload sub is not run and nothing is drawn.
            const int slot = key[0] - '0';
            if (SlotInUse(slot)) CloseSlot(slot, 0);
            DrawTaskManagerPage();
        } else if (key == kKeyEscape) {
            ReturnToWorkingWindow(working);
            LeaveTaskManager();
            return;
        }
    }
}

}  // namespace zrn
