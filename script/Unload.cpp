// GUI.UNLOAD and GUI.RELOAD: closing the active window, vetoing a shutdown,
// or ending (or restarting) the shell.
#include "events/WindowState.h"
#include "platform/Platform.h"
#include "script/Statements.h"
#include "shell/Shutdown.h"
#include "shell/State.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

void EndOrVeto(const Statement& statement, int16_t restart) {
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
    } else {
        Shutdown(-1, restart);
    }
}

}  // namespace

std::string_view UnloadStatement(const Statement& statement, int) {
    EndOrVeto(statement, 0);
    return {};
}

std::string_view ReloadStatement(const Statement& statement, int) {
    EndOrVeto(statement, -1);
    return {};
}

}  // namespace zrn
