// SPDX-License-Identifier: MIT
// The interactive page backend: host input from the page, the canvas, tones, yielding when idle.
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <string>

#include "platform/Backends.h"
#include "platform/KeyMap.h"
#include "platform/TextHelpers.h"
#include "platform/host/Files.h"
#include "platform/web/Page.h"
#include "platform/web/PageScreen.h"

namespace zrn {

namespace {

constexpr double kTicksPerSecond = Platform::kTicksPerSecond;
// This many polls in a row with no file read or written between them mean
// the shell is only polling (a running script reads its lines)...
constexpr int kPollsPerBurst = 32;
// The clock is read once in this many polls.
constexpr int kPollsPerClockRead = 32;

// Set by the page while input waits to be taken (zrn_take_event), so that a
// poll with nothing waiting costs no call into the page.
int inputWaiting = 0;
// ...and the poll that ends such a burst waits in the browser until input
// arrives, the timer ticks (all the shell can wait for) or the screen needs
// a present, whichever comes first.
constexpr int kIdleWaitMs = 10;  // at most, within a tone
// A shell that read no clock in its burst waits for input alone; this
// bounds the wait all the same.
constexpr int kInputWaitMs = 1000;
// A busy shell still gives the browser its turn this often, so the page
// never freezes.
constexpr double kBusySliceSeconds = 1.0 / 60;
// A shell that has not read the pointer for this long listens to keys
// alone (a message box): a tap there stands for a key. Longer than the
// longest idle wait, after which even a shell that reads it has not.
constexpr double kPointerUnreadSeconds = 1.0;
const Key kEnterKey(1, '\r');

std::function<bool(double ms)>& IdleWork() {
    static std::function<bool(double ms)> work;
    return work;
}
// At most this much idle work a wait.
constexpr double kIdleWorkMs = 8;

std::function<std::string()>& ScreenWords() {
    static std::function<std::string()> words;
    return words;
}

// RUN's command line: a page cannot run programs, and says so.
bool RefuseInPage(const std::string& command) {
    zrn_notice(Utf8FromCp437("This page cannot run programs, so RUN " + command + " did nothing.")
                   .c_str());
    return true;
}

class PageBackend final : public Backend {
public:
    void Poll() override;
    // The shell's own clock reads are noted: a shell that reads none waits for input only.
    double Seconds() const override {
        clockRead_ = true;
        return Now();
    }
    CalendarTime StartTime() const override { return startTime_; }
    void Tone(int hertz, double ticks) override;
    void WaitForTick(uint32_t tick) override;
    void ModeChanged() override { screen_.Invalidate(); }
    bool RefuseProgram(const std::string& command) override { return RefuseInPage(command); }

private:
    double Now() const { return (emscripten_get_now() - startMs_) / 1000; }
    double Clocked();
    void Service(int waitMs);
    void TakeInput();
    void HandleKey(int usageId, int flags, char32_t codePoint);
    bool TapAsKey(bool down);
    void TypeCharacter(char32_t codePoint);
    void FeedText();
    void NoteDropped();

    double startMs_ = emscripten_get_now();
    CalendarTime startTime_ = LocalTimeNow();
    PageScreen screen_;
    int burstPolls_ = 0;
    int pollsUnclocked_ = 0;
    uint64_t fileOperationsSeen_ = 0;
    double nextYield_ = 0;
    mutable bool clockRead_ = false;
    // Pasted or composed text waits here for room in the type-ahead buffer,
    // so that none of it is lost to a full buffer.
    std::deque<Key> text_;
    std::u32string dropped_;  // characters code page 437 lacks, for the notice
    uint64_t pointerReadsSeen_ = 0;
    double pointerReadAt_ = -1e9;  // never yet
    bool tapHeld_ = false;         // a tap taken as a key: its release goes with it
    std::string wordsTold_;
};

// Input only arrives while the browser has its turn, and the page marks
// that some waits (inputWaiting), so a poll takes it only then; the clock is
// read every kPollsPerClockRead polls, enough for the busy shell's turns
// and the cursor's blink. The shell that only polls waits in the browser.
void PageBackend::Poll() {
    if (inputWaiting != 0) TakeInput();  // what a press or release held back, too
    if (!text_.empty()) FeedText();
    // The file work is looked at once a burst: a burst idle from start to
    // end follows one that did any.
    if (++burstPolls_ >= kPollsPerBurst) {
        burstPolls_ = 0;
        const uint64_t work = FileOperations();
        if (work != fileOperationsSeen_) {
            fileOperationsSeen_ = work;
        } else {
            const double now = Clocked();
            int limitMs = kInputWaitMs;
            if (clockRead_) {  // it may wait for the tick count to move
                const double nextTick = (std::floor(now * kTicksPerSecond) + 1) / kTicksPerSecond;
                limitMs = static_cast<int>(std::ceil((nextTick - now) * 1000));
            }
            Service(screen_.MsUntilDue(*platform_, now, limitMs));
            return;
        }
    }
    if (++pollsUnclocked_ < kPollsPerClockRead) return;
    if (Clocked() >= nextYield_) Service(0);
}

double PageBackend::Clocked() {
    pollsUnclocked_ = 0;
    const double now = Now();
    if (platform_->pointerReads != pointerReadsSeen_) {
        pointerReadsSeen_ = platform_->pointerReads;
        pointerReadAt_ = now;
    }
    screen_.NoteCursor(*platform_, now);
    return now;
}

void PageBackend::Service(int waitMs) {
    screen_.Show(*platform_, Now());  // what the shell drew is on the screen before any wait
    if (ScreenWords()) {
        if (std::string words = ScreenWords()(); words != wordsTold_) {
            wordsTold_ = std::move(words);
            zrn_announce(Utf8FromCp437(wordsTold_).c_str());
        }
    }
    if (waitMs > 0 && IdleWork() && inputWaiting == 0) {
        const double before = emscripten_get_now();
        if (IdleWork()(std::min<double>(waitMs, kIdleWorkMs))) IdleWork() = nullptr;
        waitMs = std::max(0, waitMs - static_cast<int>(emscripten_get_now() - before));
    }
    zrn_wait(waitMs);
    TakeInput();
    screen_.NoteCursor(*platform_, Now());
    nextYield_ = Now() + kBusySliceSeconds;
    clockRead_ = false;
}

// Taking stops after a button goes down or up: a press and its release
// taken in one go would cancel out before the shell could see the press.
void PageBackend::TakeInput() {
    Platform& p = *platform_;
    int fields[3] = {0, 0, 0};
    for (;;) {
        switch (static_cast<PageInput>(zrn_take_event(fields))) {
            case PageInput::None:
                NoteDropped();
                return;
            case PageInput::Text:
                TypeCharacter(static_cast<char32_t>(fields[0]));
                break;
            case PageInput::Key:
                HandleKey(fields[0], fields[1], static_cast<char32_t>(fields[2]));
                break;
            case PageInput::Move:
                p.pointer.x = std::clamp(fields[0], 0, kScreenWidthPx - 1);
                p.pointer.y = std::clamp(fields[1], 0, kScreenHeightPx - 1);
                break;
            case PageInput::Button: {
                if (fields[2] && TapAsKey(fields[1] != 0)) break;
                const int before = p.pointer.buttons;
                if (fields[1])
                    p.pointer.buttons |= fields[0] & 3;
                else
                    p.pointer.buttons &= ~fields[0];
                if (p.pointer.buttons != before) return;
                break;
            }
            case PageInput::Restart:
                p.EndProgram(kRestartStatus);
            case PageInput::Release:
                // A release outside the page must not leave a button down.
                p.pointer.buttons = 0;
                tapHeld_ = false;
                NoteDropped();
                return;
        }
    }
}

// The same tables as the window: physical keys first, Ctrl with a letter,
// and the text of the key in code page 437.
void PageBackend::HandleKey(int usageId, int flags, char32_t codePoint) {
    const bool control = (flags & kControlDown) != 0;
    const bool alt = (flags & kAltDown) != 0;
    std::optional<Key> key;
    // Ctrl with AltGr (reported as Ctrl+Alt on some hosts) types text instead.
    if (control && !alt && codePoint < 128)
        key = KeyForControlLetter(LowerLetter(static_cast<char>(codePoint)));
    if (!key) key = KeyForPhysicalKey(usageId, (flags & kNumLockOn) != 0);
    if (key) {
        platform_->keys.Push(*key);
        return;
    }
    if (control && !alt) return;
    if (const auto code = Cp437FromUnicode(codePoint))
        platform_->keys.Push(Key(1, static_cast<char>(*code)));
    else if (codePoint >= 32)
        dropped_ += codePoint;
}

// A touch on the graphics screen while the shell reads no pointer (the
// greeting, any message box) is Enter; elsewhere a tap is a click.
bool PageBackend::TapAsKey(bool down) {
    if (!down) {
        const bool held = tapHeld_;
        tapHeld_ = false;
        return held;
    }
    if (platform_->mode != ScreenMode::Graphics || platform_->pointer.buttons != 0 ||
        Now() - pointerReadAt_ < kPointerUnreadSeconds)
        return false;
    tapHeld_ = true;
    platform_->keys.Push(kEnterKey);
    return true;
}

void PageBackend::TypeCharacter(char32_t codePoint) {
    if (const auto code = Cp437FromUnicode(codePoint))
        text_.push_back(Key(1, static_cast<char>(*code)));
    else if (codePoint >= 32)
        dropped_ += codePoint;
    FeedText();
}

void PageBackend::FeedText() {
    while (!text_.empty() && platform_->keys.Size() < KeyBuffer::kCapacity) {
        platform_->keys.Push(text_.front());
        text_.pop_front();
    }
}

// One notice for what a burst of input could not type.
void PageBackend::NoteDropped() {
    if (dropped_.empty()) return;
    std::string characters;
    for (const char32_t c : dropped_) characters += Utf8(c);
    dropped_.clear();
    const std::string text = "Not typed (code page 437 has no such character): " + characters;
    zrn_notice(text.c_str());
}

// A SLEEP: one wait in the browser until its last tick, which input (or
// the text cursor's blink) ends sooner.
void PageBackend::WaitForTick(uint32_t tick) {
    const double now = Now();
    const double until = SecondsOfTick(tick);
    if (now >= until) return;
    screen_.NoteCursor(*platform_, now);
    Service(screen_.MsUntilDue(*platform_, now, static_cast<int>(std::ceil((until - now) * 1000))));
}

void PageBackend::Tone(int hertz, double ticks) {
    const double seconds = std::max(ticks, 0.0) / kTicksPerSecond;
    const double until = Now() + seconds;
    zrn_tone(hertz, seconds);
    // The caller waits for the tone, but the page stays alive meanwhile.
    for (double now = Now(); now < until; now = Now())
        Service(std::min(kIdleWaitMs, static_cast<int>((until - now) * 1000)));
}

class ReplayBackend final : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    void Poll() override {
        HeadlessBackend::Poll();
        // The wall clock is read only now and then: virtual time is all
        // that counts, and a poll must stay cheap.
        if ((++polls_ & 1023) != 0) return;
        const double nowMs = emscripten_get_now();
        if (nowMs < nextYieldMs_) return;
        screen_.NoteCursor(*platform_, nowMs / 1000);
        screen_.Show(*platform_, nowMs / 1000);
        zrn_wait(0);
        nextYieldMs_ = emscripten_get_now() + kBusySliceSeconds * 1000;
    }
    void ModeChanged() override { screen_.Invalidate(); }
    bool RefuseProgram(const std::string& command) override { return RefuseInPage(command); }
    void Finish(int status) override {
        HeadlessBackend::Finish(status);
        screen_.Show(*platform_, emscripten_get_now() / 1000);  // the screen the start ended on
    }

private:
    PageScreen screen_;
    uint64_t polls_ = 0;
    double nextYieldMs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> CreatePageBackend() {
    zrn_input_flag(&inputWaiting);
    return std::make_unique<PageBackend>();
}

void SetScreenWords(std::function<std::string()> words) { ScreenWords() = std::move(words); }

void SetIdleWork(std::function<bool(double ms)> work) { IdleWork() = std::move(work); }

std::unique_ptr<HeadlessBackend> CreateReplayBackend(const CalendarTime& start) {
    auto backend = std::make_unique<ReplayBackend>(start);
    backend->onOutput = [](const InputEvent& event, const std::string& hostPath) {
        const auto bytes = ReadWholeFile(hostPath);
        if (!bytes) return;
        zrn_output(event.verb == InputEvent::Verb::Shot ? 1 : 2, event.file.c_str(),
                   reinterpret_cast<const uint8_t*>(bytes->data()),
                   static_cast<int>(bytes->size()));
    };
    return backend;
}

}  // namespace zrn
