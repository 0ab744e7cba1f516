// SPDX-License-Identifier: MIT
// GUI.UNLOAD and GUI.RELOAD: closing the active window, vetoing a shutdown,
// or ending (or restarting) the shell.
#include "platform/Platform.h"
#include "script/Shutdown.h"
#include "script/Statements.h"
#include "state/State.h"
#include "ui/CloseSlot.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

std::string_view EndOrVeto(const Statement& statement, int16_t restart) {
    // Not trimmed: " ME" is not the ME form and shuts the shell down.
    const std::string argument = UpperCase(statement.args[1]);
    ShellState& shell = Shell();
    if (argument == "ME") {
        CloseSlot(shell.activeSlot, -1);
        HideCursor();
        Sys().graphics.FillBox(0, 0, 639, 479, shell.desktopColour);
        RedrawDesktop();
        ShowCursor();
    } else if (argument == "FALSE") {
        shell.cancel = -1;
        // The flag stays set, but the next shutdown clears it first.
        if (!shell.shuttingDown) return "FALSE only stops a shutdown, and none is under way";
    } else {
        Shutdown(-1, restart);
    }
    return {};
}

}  // namespace

std::string_view UnloadStatement(const Statement& statement, int) {
    return EndOrVeto(statement, 0);
}

std::string_view ReloadStatement(const Statement& statement, int) {
    return EndOrVeto(statement, -1);
}

}  // namespace zrn
