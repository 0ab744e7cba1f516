// SPDX-License-Identifier: MIT
// Loading scripts, waiting and jumping.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

constexpr int16_t kMostWaitTicks = 182;  // about ten seconds
constexpr double kMostSleepTicks = 540;  // larger SLEEP counts do not wait at all

// Waits n changes of the tick count's low byte (at most 182; none below 1).
void WaitTicks(int16_t ticks);
enum class LoadOutcome {
    Done,         // loaded, or refused with a message; the calling slot is active again
    CallerEnded,  // the calling script was ended while the load sub ran
};
// The LOAD statement for a name under SCRIPTS\ (blanks trimmed by the caller or not).
LoadOutcome LoadScript(const std::string& name);
// The slot's window is not on the screen yet: LOAD is running its load sub,
// and draws it after.
bool WindowBeingLoaded(int slot);

}  // namespace zrn
