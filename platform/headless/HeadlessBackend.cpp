// SPDX-License-Identifier: MIT
// The headless backend: virtual time and the delivery of scripted input.
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/Files.h"
#include "platform/picture/Screenshot.h"

namespace zrn {

namespace {

constexpr double kIdleSecondsBeforeEnd = 10;

// A file name as a message can show it: code 0 written out, not ending the text.
std::string Visible(const std::string& name) {
    std::string shown;
    for (char c : name) shown += c == '\0' ? std::string("<code 0>") : std::string(1, c);
    return shown;
}

}  // namespace

void HeadlessBackend::Queue(std::vector<InputEvent> events) {
    // New events go behind those still waiting, and next_ stays right because it is an index.
    events_.insert(events_.end(), events.begin(), events.end());
}

std::string HeadlessBackend::QueueScript(const std::string& text, int run) {
    std::string error;
    auto events = ParseEventScript(text, run, "events", error);
    // A script with a mistake queues nothing, not even its good lines. The empty string returned
    // below means success.
    if (!events) return error;
    Queue(std::move(*events));
    return {};
}

void HeadlessBackend::Deliver(const InputEvent& event) {
    Platform& p = *platform_;
    switch (event.verb) {
        case InputEvent::Verb::Keystroke:
            // The result is ignored on purpose of the buffer's rule: a key that arrives while 15
            // wait is lost, as with real typing.
            p.keys.Push(event.key);
            break;
        case InputEvent::Verb::Move: {
            int x = event.x, y = event.y;
            if (event.spot) {
                const bool control = *event.spot == Platform::ClickSpot::Control;
                // The point is asked for at delivery, so it follows the windows as they stand
                // then. With no hook set there is no point either, and the program ends with
                // status 2.
                const auto point = p.clickPoint ? p.clickPoint(*event.spot, event.x) : std::nullopt;
                if (!point) {
                    std::fprintf(stderr, "%s: click %s %d: %s\n", event.where.c_str(),
                                 control ? "control" : "window", event.x,
                                 control ? "the active window has no such control"
                                         : "that slot holds no window");
                    // Set before EndProgram, which leaves by throwing; Finish then stays silent
                    // about the lines left.
                    endedByInput_ = true;
                    p.EndProgram(2);
                }
                x = point->first;
                y = point->second;
            }
            // The driver keeps the pointer on the screen, however far the hand goes.
            p.pointer.x = std::clamp(x, 0, kScreenWidthPx - 1);
            p.pointer.y = std::clamp(y, 0, kScreenHeightPx - 1);
            break;
        }
        case InputEvent::Verb::Down:
            // Buttons add up: "down left" and then "down right" gives 1 | 2 = 3. An up event
            // releases both together.
            p.pointer.buttons |= event.buttons;
            break;
        case InputEvent::Verb::Up:
            p.pointer.buttons = 0;
            break;
        case InputEvent::Verb::Wait:
            break;
        case InputEvent::Verb::Shot: {
            const std::string path = ResolvePath(event.file);
            if (!WriteScreenshot(p, path))
                std::fprintf(stderr, "cannot write screenshot %s\n", Visible(event.file).c_str());
            else if (onOutput)
                onOutput(event, path);
            break;
        }
        case InputEvent::Verb::Dump: {
            // With no hook set, the dump is an empty JSON object. A dump or screenshot that cannot
            // be written is reported and the run goes on.
            std::string json = p.dumpState ? p.dumpState() : std::string("{}");
            if (!WriteWholeFile(event.file, json))
                std::fprintf(stderr, "cannot write dump %s\n", Visible(event.file).c_str());
            else if (onOutput)
                onOutput(event, ResolvePath(event.file));
            break;
        }
        case InputEvent::Verb::Close:
            p.RequestClose();
            break;
        case InputEvent::Verb::End:
            endedByInput_ = true;
            p.EndProgram(0);
    }
}

void HeadlessBackend::Poll() {
    const uint64_t poll = ++polls_;
    const double now = Seconds();
    while (next_ < events_.size() &&
           now >= lastDeliveredSeconds_ + events_[next_].gapTicks / Platform::kTicksPerSecond) {
        const InputEvent& event = events_[next_++];
        lastDeliveredSeconds_ = now;
        Deliver(event);
        // A close request runs the system, which polled on and took the
        // events that came due meanwhile; this poll's time has passed.
        if (polls_ != poll) return;
    }
    if (endWhenInputRunsOut && next_ == events_.size() &&
        now >= lastDeliveredSeconds_ + kIdleSecondsBeforeEnd) {
        std::fprintf(stderr, "the event script ran out: no input for %g seconds\n",
                     kIdleSecondsBeforeEnd);
        endedByInput_ = true;
        platform_->EndProgram(3);
    }
}

// Counted in lines of the file, so that the figure can be checked against
// it: a line of several steps (type, click, drag) is one, and counts while
// any of its steps is left; the time of a wait is no event.
size_t HeadlessBackend::LinesLeft() const {
    size_t lines = 0;
    for (size_t i = next_; i < events_.size(); ++i)
        if (events_[i].verb != InputEvent::Verb::Wait &&
            (i == next_ || events_[i].line != events_[i - 1].line))
            ++lines;
    return lines;
}

void HeadlessBackend::Finish(int /*status*/) {
    if (endedByInput_) return;
    // A count above 0 also proves that next_ is inside events_, so the line number can be read.
    if (const size_t lines = LinesLeft(); lines > 0)
        std::fprintf(stderr,
                     "the program ended with %zu event line%s not delivered, from line %d on\n",
                     lines, lines == 1 ? "" : "s", events_[next_].line);
}

// Polled through quantum by quantum, as any wait, so that events fall at
// the same polls; back after a poll that delivered one, for the platform
// to see it, or after a WakeUp.
void HeadlessBackend::WaitForTick(uint32_t tick) {
    while (TickCountAt(Seconds()) < tick && !woken_.exchange(false)) {
        const size_t delivered = next_;
        Poll();
        if (next_ != delivered) return;
    }
}

void HeadlessBackend::Tone(int /*hertz*/, double ticks) {
    // The tone takes its length in virtual time, polled like any wait.
    const double until = Seconds() + ticks / Platform::kTicksPerSecond;
    while (Seconds() < until) Poll();
}

}  // namespace zrn
