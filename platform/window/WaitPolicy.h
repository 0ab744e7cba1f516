// SPDX-License-Identifier: MIT
// When the window reads the host's events, and until when it may block in the host's wait.
#pragma once

#include <cstdint>
#include <limits>

namespace zrn {

// What can change the window without input, each a moment on the backend's
// clock (kNever for none).
struct WindowDue {
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double heldPresent = kNever;    // a changed picture held back to keep one present a frame
    bool cursorBlinks = false;      // the text cursor is shown, so it blinks
    double arrowGraceEnd = kNever;  // the hidden arrow's last frame
    double fullScreenCheck = kNever;
    double toneDeviceClose = kNever;  // closing an idle audio device
};

// The window's pacing, apart from the host: given the time, the shell's file
// work and what is due, it says when to read the host's events and how long
// to block there. A shell that only polls blocks, until the next thing that
// can change the picture or the time the shell sees, or for good.
class WaitPolicy {
public:
    static constexpr double kNever = WindowDue::kNever;
    static constexpr double kPumpIntervalSeconds = 0.001;  // host events read at most this often
    // This many polls in a row with no file read or written between them mean
    // the shell is only polling: a running script reads its lines.
    static constexpr int kPollsPerBurst = 32;
    static constexpr double kCursorBlinkSeconds = 0.2667;  // each half of the blink
    // While recording, the poll-paced clock may run this far ahead of real time.
    static constexpr double kMostAheadSeconds = 0.005;

    // What a poll does: nothing (a clock read is all), read the host's
    // events without waiting, or wait for them until `until` at most.
    struct Step {
        enum class Kind { None, Read, Wait };
        Kind kind = Kind::None;
        double until = 0;
        bool operator==(const Step&) const = default;
    };

    // A poll at `now`; `fileOperations` counts the shell's file work so far.
    Step Poll(double now, uint64_t fileOperations);
    // A poll while recording: the clock (`now`) moves with the polls and is
    // kept from running ahead of real time (`realNow`) by waiting.
    Step PollRecording(double now, double realNow) const;
    // The host's events were read, the service ending at `now`.
    void Serviced(double now) { nextPump_ = now + kPumpIntervalSeconds; }

    // The shell read the clock (SLEEP, %time%): it may wait for the tick
    // count to move, so the next wait ends at the next tick.
    void ClockRead() { clockRead_ = true; }
    bool ClockReadPending() const { return clockRead_; }

    // The end of a wait begun at `now` that its caller allows until `until`
    // (a tone's end; kNever for as long as only input matters): the first
    // thing due, or the next tick after a clock read. A wait that happens
    // (an end after `now`) spends the clock read.
    double WaitEnd(double now, double until, const WindowDue& due);
    // The same for the shell asleep until `until` (a SLEEP's last tick): the
    // clock it read is for that moment, not the next tick.
    double SleepEnd(double now, double until, const WindowDue& due);

private:
    double nextPump_ = 0;
    int burstPolls_ = 0;
    uint64_t fileOperationsSeen_ = 0;
    bool clockRead_ = false;  // since the last wait
};

}  // namespace zrn
