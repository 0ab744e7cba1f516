// SPDX-License-Identifier: MIT
// Recording a window session as a headless event script.
#include "platform/window/Recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/EventScript.h"
#include "platform/host/LineFile.h"

namespace zrn {

namespace {

using Verb = InputEvent::Verb;

std::string ClockText(const CalendarTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::OpenFile(const std::string& path, int run,
                                                           const CalendarTime& start,
                                                           std::string& error) {
    // Written through line by line: the recording is whole however the
    // program ends, and a write that fails stops it with one word, while
    // the session goes on.
    auto file = std::make_shared<LineFile>();
    if (!file->Open("ZRN_RECORD", path, run > 1)) {
        error = "ZRN_RECORD: cannot write '" + path + "'";
        return nullptr;
    }
    auto recorder =
        std::make_unique<SessionRecorder>([file](const std::string& line) { file->Write(line); });
    const std::string clock = ClockText(start);
    if (run > 1) {
        recorder->write_(RunText(run));
    } else {
        recorder->write_("# A session recorded in the window, started " + clock +
                         ". Replay it with");
        recorder->write_("# ZRN_VIDEO=headless ZRN_EVENTS=<this file> ZRN_CLOCK='" + clock + "'");
    }
    return recorder;
}

double SessionRecorder::Seconds() const { return static_cast<double>(polls_) * kQuantumSeconds; }

void SessionRecorder::WriteAt(uint64_t poll, const std::string& event) {
    // A click's release may land after the live events that followed it:
    // those come at once after it.
    WriteTimed(poll > lastEventPoll_ ? poll - lastEventPoll_ : 0, event, write_);
    lastEventPoll_ = std::max(poll, lastEventPoll_);
}

SessionRecorder::~SessionRecorder() {
    if (held_) WriteHeld(UINT64_MAX);
}

void SessionRecorder::WriteHeld(uint64_t nextChangePoll) {
    const HeldPress press = *held_;
    held_.reset();
    const uint64_t clickRelease = ClickReleasePoll(press.poll);
    if (press.releasePoll == 0 || nextChangePoll < clickRelease) {
        WriteAt(press.poll, EventText({.verb = Verb::Down, .buttons = press.buttons}));
        if (press.releasePoll != 0) WriteAt(press.releasePoll, EventText({.verb = Verb::Up}));
        return;
    }
    WriteAt(press.poll, ClickSpotText(press.spot, press.number, press.buttons));
    lastEventPoll_ = clickRelease;
    // The replay's pointer now stands at the spot's centre.
    pointerAway_ = true;
}

void SessionRecorder::Watch(const Platform& platform) {
    keysBefore_ = platform.keys.Size();
    pointerBefore_ = platform.pointer;
}

void SessionRecorder::NoteChanges(const Platform& platform) {
    const PointerState& now = platform.pointer;
    const bool moved = now.x != pointerBefore_.x || now.y != pointerBefore_.y;
    const int before = pointerBefore_.buttons & 3, after = now.buttons & 3;
    const bool keys = platform.keys.Size() > keysBefore_;
    if (!moved && before == after && !keys) return;
    if (held_) {
        if (held_->releasePoll == 0 && !moved && !keys && before != 0 && after == 0) {
            // Let go where it went down: a click on the spot, if nothing
            // comes too soon after it.
            held_->releasePoll = polls_;
            Watch(platform);
            return;
        }
        WriteHeld(polls_);
    }
    if (moved || (pointerAway_ && after != before)) {
        Write(EventText({.verb = Verb::Move, .x = now.x, .y = now.y}));
        pointerAway_ = false;
    }
    if (before == 0 && after != 0 && !keys && platform.clickSpotAt) {
        if (const auto spot = platform.clickSpotAt(now.x, now.y)) {
            held_ = HeldPress{polls_, after, spot->first, spot->second};
            Watch(platform);
            return;
        }
    }
    if (after != before) {
        // "up" lets go of every button, so a partial release is written as
        // a release and a new press of what is still held.
        if ((before & ~after) != 0) {
            Write(EventText({.verb = Verb::Up}));
            if (after != 0) Write(EventText({.verb = Verb::Down, .buttons = after}));
        } else {
            Write(EventText({.verb = Verb::Down, .buttons = after & ~before}));
        }
    }
    // Only keys are added while the host's events are read; one that the
    // full buffer dropped is dropped in the replay too.
    // Most services read no key: the buffer is copied only when one came.
    if (platform.keys.Size() > keysBefore_) {
        KeyBuffer copy = platform.keys;
        for (size_t i = 0; i < keysBefore_; ++i) copy.Pop();
        while (!copy.Empty()) Write(EventText({.verb = Verb::Keystroke, .key = copy.Pop()}));
    }
    Watch(platform);
}

void SessionRecorder::NoteClose(const Platform& platform) {
    NoteChanges(platform);
    if (held_) WriteHeld(polls_);
    Write(EventText({.verb = Verb::Close}));
}

}  // namespace zrn
