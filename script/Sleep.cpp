// SPDX-License-Identifier: MIT
// SLEEP and the tick wait it shares with the task manager.
#include "platform/Platform.h"
#include "script/Flow.h"
#include "script/Numbers.h"
#include "script/Statements.h"

namespace zrn {

void WaitTicks(int16_t ticks) {
    if (ticks < 1) return;
    if (ticks > kMostWaitTicks) ticks = kMostWaitTicks;
    // The count moves one tick at a time, so n changes of its low byte end
    // n ticks after the one read first: the first tick is a partial one and
    // the wait lasts between n - 1 and n ticks. The platform sleeps once.
    const uint32_t start = Sys().Ticks();
    Sys().WaitForTick(start + static_cast<uint32_t>(ticks));
}

std::string_view SleepStatement(const Statement& statement, int) {
    const double ticks = ReadNumber(statement.args[1]);
    if (!(ticks > 0 && ticks <= kMostSleepTicks))
        return "counts of 0 or less, and above 540, do not wait";
    if (RoundToInt(ticks) < 1) return "the count rounds to 0";
    WaitTicks(RoundToInt(ticks));
    return {};
}

}  // namespace zrn
