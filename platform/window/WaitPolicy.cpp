// SPDX-License-Identifier: MIT
// The window's pacing: when to read the host's events and how long to block for them.
#include "platform/window/WaitPolicy.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"

namespace zrn {

WaitPolicy::Step WaitPolicy::Poll(double now, uint64_t fileOperations) {
    if (fileOperations != fileOperationsSeen_) {
        fileOperationsSeen_ = fileOperations;
        burstPolls_ = 0;
    } else if (++burstPolls_ >= kPollsPerBurst) {
        // The poll that ends a burst blocks, which input ends at once.
        burstPolls_ = 0;
        return {Step::Kind::Wait, kNever};
    }
    if (now >= nextPump_) return {Step::Kind::Read, now};
    return {};
}

WaitPolicy::Step WaitPolicy::PollRecording(double now, double realNow) const {
    const double ahead = now - realNow;
    if (ahead > kMostAheadSeconds) return {Step::Kind::Wait, now + ahead};
    if (now >= nextPump_) return {Step::Kind::Read, now};
    return {};
}

double WaitPolicy::WaitEnd(double now, double until, const WindowDue& due) {
    double end = std::min(
        {until, due.heldPresent, due.arrowGraceEnd, due.fullScreenCheck, due.toneDeviceClose});
    if (due.cursorBlinks)
        end = std::min(end, now + kCursorBlinkSeconds - std::fmod(now, kCursorBlinkSeconds));
    if (clockRead_) end = std::min(end, SecondsOfTick(TickCountAt(now) + 1));
    if (end > now) clockRead_ = false;
    return end;
}

double WaitPolicy::SleepEnd(double now, double until, const WindowDue& due) {
    clockRead_ = false;
    return WaitEnd(now, until, due);
}

}  // namespace zrn
