// SPDX-License-Identifier: MIT
// Recording a window session as a headless event script.
#include "platform/window/Recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/headless/HeadlessBackend.h"
#include "platform/host/LineFile.h"

namespace zrn {

namespace {

// One poll of the headless clock, in ticks, in units of 1e-5 ticks:
// 0.0001 s * 18.2 ticks/s = 0.00182 ticks.
constexpr uint64_t kPollTicksE5 = 182;

std::string ButtonsWord(int buttons) {
    switch (buttons & 3) {
        case 2:
            return "right";
        case 3:
            return "both";
        default:
            return "left";
    }
}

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
        recorder->write_("run " + std::to_string(run));
    } else {
        recorder->write_("# A session recorded in the window, started " + clock +
                         ". Replay it with");
        recorder->write_("# ZRN_VIDEO=headless ZRN_EVENTS=<this file> ZRN_CLOCK='" + clock + "'");
    }
    return recorder;
}

double SessionRecorder::Seconds() const {
    return static_cast<double>(polls_) * HeadlessBackend::kQuantumSeconds;
}

std::string SessionRecorder::GapText(uint64_t polls) {
    if (polls == 0) return "+0";
    const uint64_t units = kPollTicksE5 * polls - kPollTicksE5 / 2;
    char text[48];
    std::snprintf(text, sizeof text, "+%llu.%05llu",
                  static_cast<unsigned long long>(units / 100000),
                  static_cast<unsigned long long>(units % 100000));
    std::string gap = text;
    while (gap.back() == '0') gap.pop_back();
    if (gap.back() == '.') gap.pop_back();
    return gap;
}

std::string SessionRecorder::KeyText(const Key& key) {
    if (key.size() == 2 && key[0] == '\0')
        return "key scan " + std::to_string(static_cast<unsigned char>(key[1]));
    const auto code = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
    switch (code) {
        case '\r':
            return "key Enter";
        case 27:
            return "key Esc";
        case '\t':
            return "key Tab";
        case '\b':
            return "key Backspace";
        case ' ':
            return "key Space";
        default:
            break;
    }
    if (code > ' ' && code < 127) return std::string("key ") + static_cast<char>(code);
    return "key code " + std::to_string(code);
}

void SessionRecorder::WriteAt(uint64_t poll, const std::string& event) {
    // A click's release may land after the live events that followed it:
    // those come at once after it.
    write_(GapText(poll > lastEventPoll_ ? poll - lastEventPoll_ : 0) + " " + event);
    lastEventPoll_ = std::max(poll, lastEventPoll_);
}

uint64_t SessionRecorder::ClickReleasePoll(uint64_t poll) {
    // As the headless backend decides it: the first poll whose time is at
    // least the click's time plus the default gap.
    const double due = static_cast<double>(poll) * HeadlessBackend::kQuantumSeconds +
                       HeadlessBackend::kDefaultGapTicks / HeadlessBackend::kTicksPerSecond;
    uint64_t release = poll;
    while (static_cast<double>(release) * HeadlessBackend::kQuantumSeconds < due) ++release;
    return release;
}

SessionRecorder::~SessionRecorder() {
    if (held_) WriteHeld(UINT64_MAX);
}

void SessionRecorder::WriteHeld(uint64_t nextChangePoll) {
    const HeldPress press = *held_;
    held_.reset();
    const uint64_t clickRelease = ClickReleasePoll(press.poll);
    if (press.releasePoll == 0 || nextChangePoll < clickRelease) {
        WriteAt(press.poll, "down " + ButtonsWord(press.buttons));
        if (press.releasePoll != 0) WriteAt(press.releasePoll, "up");
        return;
    }
    const bool control = press.spot == Platform::ClickSpot::Control;
    std::string click =
        std::string("click ") + (control ? "control " : "window ") + std::to_string(press.number);
    if (press.buttons != 1) click += " " + ButtonsWord(press.buttons);
    WriteAt(press.poll, click);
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
        Write("move " + std::to_string(now.x) + " " + std::to_string(now.y));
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
            Write("up");
            if (after != 0) Write("down " + ButtonsWord(after));
        } else {
            Write("down " + ButtonsWord(after & ~before));
        }
    }
    // Only keys are added while the host's events are read; one that the
    // full buffer dropped is dropped in the replay too.
    // Most services read no key: the buffer is copied only when one came.
    if (platform.keys.Size() > keysBefore_) {
        KeyBuffer copy = platform.keys;
        for (size_t i = 0; i < keysBefore_; ++i) copy.Pop();
        while (!copy.Empty()) Write(KeyText(copy.Pop()));
    }
    Watch(platform);
}

void SessionRecorder::NoteClose(const Platform& platform) {
    NoteChanges(platform);
    if (held_) WriteHeld(polls_);
    Write("close");
}

}  // namespace zrn
