// SPDX-License-Identifier: MIT
// The task manager's run-script prompt: a name under SCRIPTS\, then LOAD.
#include <optional>
#include <string>

#include "events/TaskManagerPages.h"
#include "platform/Platform.h"
#include "script/Flow.h"
#include "script/RunSub.h"
#include "state/FileExists.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

const std::string kPrompt = " Script filename: SCRIPTS\\";
constexpr size_t kLongestName = 53;
constexpr int16_t kErrorMessageTicks = 36;
const Key kKeyEscape = "\x1B";
const Key kKeyEnter = "\r";
const Key kKeyBackspace = "\b";

// The name typed on row 25, trimmed; nothing when the user pressed Esc.
std::optional<std::string> ReadScriptName() {
    TextScreen& text = Sys().text;
    ShowOnKeyLine(kPrompt, 1);
    text.SetCursorVisible(true);
    std::string name;
    for (;;) {
        const Key key = UpperCase(Sys().ReadKey());
        if (key.empty()) continue;
        if (key == kKeyEscape) {
            text.SetCursorVisible(false);
            return std::nullopt;
        }
        if (key == kKeyEnter) {
            text.SetCursorVisible(false);
            return TrimBlanks(name);
        }
        if (key == kKeyBackspace) {
            if (name.empty()) ErrorTone();
            if (!name.empty()) name.pop_back();
            ShowOnKeyLine(kPrompt + name, 1);
        } else if (key.size() == 1 && name.size() < kLongestName) {
            name += key;
            text.Locate(kTextRows, static_cast<int>(kPrompt.size()) + 1);
            text.Print(name, false);
        } else {
            ErrorTone();
        }
    }
}

void ShowError(const std::string& message) {
    ShowOnKeyLine(message, 2);
    ErrorTone();
    WaitTicks(kErrorMessageTicks);
}

int LowestFreeSlot() {
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        if (!SlotInUse(slot)) return slot;
    return 0;
}

// As LOAD from the active slot. From the main loop, with no window active
// the new one takes the focus, as a user who starts a script on an empty
// desktop expects, and the hand-over that ends every sub follows, so a
// modal script is in front. A sub or an edit under way is left its own
// window: its sub's hand-over does that at its end.
void LoadFromTaskManager(const std::string& name, OpenedFrom opener) {
    ShellState& shell = Shell();
    const int newSlot = LowestFreeSlot();
    const bool noWindowActive = !(shell.activeSlot >= 1 && shell.activeSlot <= kScriptSlots);
    LoadScript(name);
    if (opener != OpenedFrom::MainLoop) return;
    if (noWindowActive && SlotInUse(newSlot) && shell.activeSlot != newSlot) {
        SaveWindowState();
        shell.activeSlot = static_cast<int16_t>(newSlot);
        LoadWindowState();
        HideCursor();
        DrawWindow(newSlot);
        ShowCursor();
    }
    ModalHandOver();
}

}  // namespace

PromptOutcome RunScriptPrompt(OpenedFrom opener) {
    const std::optional<std::string> name = ReadScriptName();
    if (!name || name->empty()) return PromptOutcome::BackToMainPage;
    if (FileExists("SCRIPTS\\" + *name) != -1) {
        ShowError("Script does not exist - try again");
        return PromptOutcome::BackToMainPage;
    }
    if (LowestFreeSlot() == 0) {
        ShowError("9 scripts are running. Close another script and try again.");
        return PromptOutcome::BackToMainPage;
    }
    LeaveTaskManager();
    LoadFromTaskManager(*name, opener);
    return PromptOutcome::ScriptLoaded;
}

}  // namespace zrn
