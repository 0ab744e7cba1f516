// SPDX-License-Identifier: MIT
// Recording a window session as a headless event script (ZRN_RECORD).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace zrn {

// The window backend counts its polls here and runs on the clock this gives,
// one headless quantum per poll, held back to real time; what the host's
// events change between two looks is written with the number of polls since
// the last event. A headless replay then delivers each event in the same
// poll of the program as the live run did, and the program, seeing the same
// time and input at every poll, does the same.
class SessionRecorder {
public:
    using LineWriter = std::function<void(const std::string& line)>;

    explicit SessionRecorder(LineWriter write) : write_(std::move(write)) {}
    ~SessionRecorder();  // writes a click still held back
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The file (a host path, as the host names it) for start `run` of a session: the first start
    // empties it and writes a header, a later one appends its own "run" section. Nothing, with
    // `error` set, when it cannot be written.
    static std::unique_ptr<SessionRecorder> OpenFile(const std::string& path, int run,
                                                     const CalendarTime& start, std::string& error);

    void NotePoll() { ++polls_; }
    uint64_t Polls() const { return polls_; }
    double Seconds() const;

    // The input state before the host's events are read...
    void Watch(const Platform& platform);
    // ...and what they changed, as events of this poll.
    void NoteChanges(const Platform& platform);
    // The host asks to close the window: what came before it, then the request.
    void NoteClose(const Platform& platform);

private:
    void Write(const std::string& event) { WriteAt(polls_, event); }
    void WriteAt(uint64_t poll, const std::string& event);
    // A press on a spot the shell names, held back. It is written as a click
    // on that spot when its release is the next change, where it went down,
    // and nothing else comes before the click's own release would in the
    // replay; as the plain "down" (and "up") otherwise, so every event keeps
    // its poll.
    struct HeldPress {
        uint64_t poll = 0;
        int buttons = 0;
        Platform::ClickSpot spot = Platform::ClickSpot::Control;
        int number = 0;
        uint64_t releasePoll = 0;  // 0 while the buttons are down
    };
    void WriteHeld(uint64_t nextChangePoll);

    LineWriter write_;
    uint64_t polls_ = 0;
    uint64_t lastEventPoll_ = 0;
    size_t keysBefore_ = 0;
    PointerState pointerBefore_;
    std::optional<HeldPress> held_;
    // After a click on a spot the replay's pointer stands at its centre,
    // not where the hand left it.
    bool pointerAway_ = false;
};

}  // namespace zrn
