// SPDX-License-Identifier: MIT
// SLEEP and the tick wait it shares with the task manager.
#include "platform/Platform.h"
#include "script/Flow.h"
#include "script/Numbers.h"
#include "script/Statements.h"

namespace zrn {

namespace {

uint8_t TickLowByte() { return static_cast<uint8_t>(Sys().Ticks() & 0xFF); }

}  // namespace

void WaitTicks(int16_t ticks) {
    if (ticks < 1) return;
    if (ticks > kMostWaitTicks) ticks = kMostWaitTicks;
    // Counting changes rather than a target value makes the first tick a
    // partial one, so the wait lasts between n - 1 and n ticks.
    uint8_t last = TickLowByte();
    for (int16_t i = 0; i < ticks; ++i) {
        uint8_t now;
        while ((now = TickLowByte()) == last) {
        }
        last = now;
    }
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
