// SPDX-License-Identifier: MIT
// The headless backend: memory screens, virtual time, scripted input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace zrn {

// One step of scripted input, due `gapTicks` after the previous step was
// delivered (the first one after the start of the run).
struct InputEvent {
    enum class Verb { Keystroke, Move, Down, Up, Wait, Shot, Dump, Close, End };
    Verb verb = Verb::Wait;
    double gapTicks = 2;
    Key key;           // Keystroke
    int x = 0, y = 0;  // Move
    int buttons = 1;   // Down
    std::string file;  // Shot, Dump
    int line = 0;      // where it came from, for messages
    // Move: a control (x its number) or a slot's title band, placed by the
    // shell when the event runs; `where` is "file:line" for the message
    // when it is free.
    std::optional<Platform::ClickSpot> spot;
    std::string where;
};

// Parses an event script into the steps of start `run`. On a line that
// cannot be read, returns nothing and sets `error` to "file:line: reason".
// `lastRun`, when given, gets the largest start number a "run" line names
// (1 without any).
std::optional<std::vector<InputEvent>> ParseEventScript(const std::string& text, int run,
                                                        const std::string& fileName,
                                                        std::string& error, int* lastRun = nullptr);

// Every poll moves the virtual clock by one quantum. Events are delivered at
// the first poll at or after their time. When all are delivered and 10
// virtual seconds pass without more, the program ends with status 3.
class HeadlessBackend : public Backend {
public:
    static constexpr double kQuantumSeconds = 0.0001;
    static constexpr double kTicksPerSecond = 18.2;
    // Between the steps of "type", "click" and "drag", and before a line without "+T".
    static constexpr double kDefaultGapTicks = 2;

    explicit HeadlessBackend(CalendarTime start = {}) : start_(start) {}

    void Queue(std::vector<InputEvent> events);
    // Appends the steps of an event script (any run markers ignored beyond
    // `run`); returns "" or the parse error.
    std::string QueueScript(const std::string& text, int run = 1);

    void Poll() override;
    double Seconds() const override { return static_cast<double>(polls_) * kQuantumSeconds; }
    CalendarTime StartTime() const override { return start_; }
    void Tone(int hertz, double ticks) override;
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
};

}  // namespace zrn
