// SPDX-License-Identifier: MIT
// GUI.TIMER's timers: one a slot, run by the main loop while it polls.
#pragma once

#include <cstdint>

namespace zrn {

constexpr int16_t kMostTimerTicks = 1092;  // about a minute

// Runs the active window's timer_tick sub when its timer is due. Only the
// main loop calls it, so a timer never fires inside a sub, a message box,
// the task manager or an edit, nor for a window that is not active.
void RunDueTimer();

}  // namespace zrn
