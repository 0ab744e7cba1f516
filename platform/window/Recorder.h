// Recording a window session as a headless event script (ZRN_RECORD).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

    // The gap before an event `polls` polls after the previous one, in ticks
    // as the event script writes it ("+0.00091"): half a poll early, so that
    // rounding can never move it to the next poll.
    static std::string GapText(uint64_t polls);
    static std::string KeyText(const Key& key);

private:
    void Write(const std::string& event);

    LineWriter write_;
    uint64_t polls_ = 0;
    uint64_t lastEventPoll_ = 0;
    size_t keysBefore_ = 0;
    PointerState pointerBefore_;
};

}  // namespace zrn
