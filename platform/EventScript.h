// SPDX-License-Identifier: MIT
// The event-script language: its reader, its writer and the clock it is timed in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace zrn {

// The headless clock: every poll moves it by one quantum.
constexpr double kQuantumSeconds = 0.0001;
// Between the steps of "type", "click" and "drag", and before a line without "+T".
constexpr double kDefaultGapTicks = 2;
// The longest time one line may give: about fifteen hours of virtual time,
// so that every script ends in a time a run can afford.
constexpr double kMostGapTicks = 1000000;
// One quantum in units of 1e-5 ticks, the finest a written time shows.
constexpr uint64_t kQuantumTicksE5 =
    static_cast<uint64_t>(kQuantumSeconds * Platform::kTicksPerSecond * 100000 + 0.5);
// A written time is exact only while a quantum is a whole number of units.
static_assert(kQuantumTicksE5 * 1e-5 - kQuantumSeconds * Platform::kTicksPerSecond < 1e-12 &&
              kQuantumSeconds * Platform::kTicksPerSecond - kQuantumTicksE5 * 1e-5 < 1e-12);

// One step of scripted input, due `gapTicks` after the previous step was
// delivered (the first one after the start of the run).
struct InputEvent {
    enum class Verb { Keystroke, Move, Down, Up, Wait, Shot, Dump, Close, End };
    Verb verb = Verb::Wait;
    double gapTicks = kDefaultGapTicks;
    Key key{};           // Keystroke
    int x = 0, y = 0;    // Move
    int buttons = 1;     // Down
    std::string file{};  // Shot, Dump
    int line = 0;        // where it came from, for messages
    // Move: a control (x its number) or a slot's title band, placed by the
    // shell when the event runs; `where` is "file:line" for the message
    // when it is free.
    std::optional<Platform::ClickSpot> spot{};
    std::string where{};
};

// --- the reader

// Parses an event script into the steps of start `run`. On a line that
// cannot be read, returns nothing and sets `error` to "file:line: reason".
// `lastRun`, when given, gets the largest start number a "run" line names
// (1 without any).
std::optional<std::vector<InputEvent>> ParseEventScript(const std::string& text, int run,
                                                        const std::string& fileName,
                                                        std::string& error, int* lastRun = nullptr);

// --- the writer: the text of one line, without its time, that the reader
// reads back as the steps named.

// A step of one line of its own: Keystroke, Move (without a spot), Down, Up,
// Shot, Dump, Close or End. A key is written by its name where it has one;
// a file name must be one a line can hold (no line end, no trailing blank).
std::string EventText(const InputEvent& step);
// "click control N" or "click window N": a Move on the spot, a Down of
// `buttons` and an Up after the default gap.
std::string ClickSpotText(Platform::ClickSpot spot, int number, int buttons);
// The line that starts the events of start `run`.
std::string RunText(int run);

// The event line `eventText` given `polls` polls after the previous event,
// as the lines that time it: "+T eventText", T half a poll early so that
// rounding can never move it to the next poll. A time longer than one line
// may give comes first as "wait" lines.
void WriteTimed(uint64_t polls, const std::string& eventText,
                const std::function<void(const std::string& line)>& write);

// The poll a click's release lands on when the click is delivered at poll
// `poll`: the first whose time is at least the default gap later.
uint64_t ClickReleasePoll(uint64_t poll);

}  // namespace zrn
