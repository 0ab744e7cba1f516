// SPDX-License-Identifier: MIT
// The headless backend: memory screens, virtual time, scripted input.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/EventScript.h"
#include "platform/Platform.h"

namespace zrn {

// Every poll moves the virtual clock by one quantum. Events are delivered at
// the first poll at or after their time. When all are delivered and 10
// virtual seconds pass without more, the program ends with status 3.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(CalendarTime start = {}) : start_(start) {}

    void Queue(std::vector<InputEvent> events);
    // Appends the steps of an event script (any run markers ignored beyond
    // `run`); returns "" or the parse error.
    std::string QueueScript(const std::string& text, int run = 1);

    void Poll() override;
    double Seconds() const override { return static_cast<double>(polls_) * kQuantumSeconds; }
    CalendarTime StartTime() const override { return start_; }
    void Tone(int hertz, double ticks) override;
    void WaitForTick(uint32_t tick) override;
    void WakeUp() override { woken_ = true; }
    bool GraphicsSupported() const override { return graphicsSupported; }

    size_t Pending() const { return events_.size() - next_; }
    // The event lines not wholly delivered yet: each line of the script
    // counts once, however many steps it makes; waits do not count.
    size_t LinesLeft() const;
    // Reports the event lines left when the program ended by itself.
    void Finish(int status) override;

    bool graphicsSupported = true;
    // Told of each shot and dump once its file is written, with the file's
    // host path: the page shows them.
    std::function<void(const InputEvent& event, const std::string& hostPath)> onOutput;
    // Off for in-process tests that want to poll without an end.
    bool endWhenInputRunsOut = true;

private:
    void Deliver(const InputEvent& event);

    CalendarTime start_;
    uint64_t polls_ = 0;
    std::vector<InputEvent> events_;
    size_t next_ = 0;
    double lastDeliveredSeconds_ = 0;
    bool endedByInput_ = false;
    std::atomic<bool> woken_{false};  // a signal handler's WakeUp
};

}  // namespace zrn
