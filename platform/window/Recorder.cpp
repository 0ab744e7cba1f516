// Recording a window session as a headless event script.
#include "platform/window/Recorder.h"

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

void SessionRecorder::Write(const std::string& event) {
    write_(GapText(polls_ - lastEventPoll_) + " " + event);
    lastEventPoll_ = polls_;
}

void SessionRecorder::Watch(const Platform& platform) {
    keysBefore_ = platform.keys.Size();
    pointerBefore_ = platform.pointer;
}

void SessionRecorder::NoteChanges(const Platform& platform) {
    const PointerState& now = platform.pointer;
    if (now.x != pointerBefore_.x || now.y != pointerBefore_.y)
        Write("move " + std::to_string(now.x) + " " + std::to_string(now.y));
    const int before = pointerBefore_.buttons & 3, after = now.buttons & 3;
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
    Write("close");
}

}  // namespace zrn
