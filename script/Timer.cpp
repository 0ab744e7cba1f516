// SPDX-License-Identifier: MIT
// GUI.TIMER and the main loop's look at the active window's timer.
#include "script/Timer.h"

#include "platform/Platform.h"
#include "script/Language.h"
#include "script/Numbers.h"
#include "script/RunSub.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "state/State.h"

namespace zrn {

std::string_view TimerStatement(const Statement& statement, int) {
    ShellState& shell = Shell();
    const int slot = shell.activeSlot;
    if (slot < 1 || slot > kScriptSlots || !SlotInUse(slot)) return "no script in the active slot";
    const int16_t ticks = RoundToInt(ReadNumber(statement.args[1]));
    if (ticks < 0 || ticks > kMostTimerTicks) return "counts below 0 or above 1092 do nothing";
    shell.timerTicks[static_cast<size_t>(slot)] = ticks;
    // Read only when a timer is set: a loop without one never reads the clock.
    if (ticks > 0) shell.timerDue[static_cast<size_t>(slot)] = Sys().Ticks() + ticks;
    TraceResult(ticks > 0 ? "every " + std::to_string(ticks) + " ticks" : "stopped");
    return {};
}

void RunDueTimer() {
    ShellState& shell = Shell();
    const int slot = shell.activeSlot;
    if (slot < 1 || slot > kScriptSlots) return;
    const int16_t ticks = shell.timerTicks[static_cast<size_t>(slot)];
    if (ticks <= 0) return;
    const uint32_t now = Sys().Ticks();
    if (now < shell.timerDue[static_cast<size_t>(slot)]) return;
    // Counted from now: a window that was inactive for a while, or a slow
    // sub, gets one run, not a burst to catch up.
    shell.timerDue[static_cast<size_t>(slot)] = now + static_cast<uint32_t>(ticks);
    TraceTimer(TrimBlanks(shell.slots[static_cast<size_t>(slot)].FileName));
    RunSub(std::string(kTimerSub), slot);
}

}  // namespace zrn
