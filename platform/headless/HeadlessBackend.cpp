// SPDX-License-Identifier: MIT
// The headless backend: virtual time and the event script.
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "platform/TextHelpers.h"
#include "platform/host/Files.h"
#include "platform/picture/Screenshot.h"

namespace zrn {

namespace {

constexpr double kTicksPerSecond = HeadlessBackend::kTicksPerSecond;
constexpr double kDefaultGapTicks = HeadlessBackend::kDefaultGapTicks;
constexpr double kIdleSecondsBeforeEnd = 10;
// What "click control N" and "click window N" may name.
constexpr int kMostControls = 15;
constexpr int kMostSlots = 9;

// Named keys as the PC keyboard delivers them.
const std::unordered_map<std::string, Key>& NamedKeys() {
    static const std::unordered_map<std::string, Key> keys = [] {
        std::unordered_map<std::string, Key> k = {
            {"enter", Key(1, '\r')},     {"esc", Key(1, '\x1b')},   {"tab", Key(1, '\t')},
            {"backspace", Key(1, '\b')}, {"space", Key(1, ' ')},    {"up", ExtendedKey(72)},
            {"down", ExtendedKey(80)},   {"left", ExtendedKey(75)}, {"right", ExtendedKey(77)},
            {"home", ExtendedKey(71)},   {"end", ExtendedKey(79)},  {"pgup", ExtendedKey(73)},
            {"pgdn", ExtendedKey(81)},   {"ins", ExtendedKey(82)},  {"del", ExtendedKey(83)},
            {"f11", ExtendedKey(133)},   {"f12", ExtendedKey(134)},
        };
        for (int f = 1; f <= 10; ++f) {
            std::string name = "f";
            name += std::to_string(f);
            k[name] = ExtendedKey(58 + f);
        }
        return k;
    }();
    return keys;
}

// The longest time one line may give: about fifteen hours of virtual time,
// so that every script ends in a time a run can afford.
constexpr double kMostTicks = 1000000;
constexpr const char* kTicksRule = "(a decimal number of ticks, at most 1000000)";

// A time is a plain decimal number: digits with at most one point and no
// sign, exponent, blank or name (strtod alone would take "inf" and "1e400").
bool ReadTicks(const std::string& word, double& value) {
    bool digit = false, point = false;
    for (char c : word) {
        if (c == '.' && !point)
            point = true;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else
            return false;
    }
    if (!digit) return false;
    value = std::strtod(word.c_str(), nullptr);
    return value <= kMostTicks;
}

bool ReadInt(std::istringstream& in, int& value) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

std::optional<int> ButtonsWord(const std::string& word) {
    const std::string w = LowerCase(word);
    if (w.empty() || w == "left") return 1;
    if (w == "right") return 2;
    if (w == "both") return 3;
    return std::nullopt;
}

// A file name as a message can show it: code 0 written out, not ending the text.
std::string Visible(const std::string& name) {
    std::string shown;
    for (char c : name) shown += c == '\0' ? std::string("<code 0>") : std::string(1, c);
    return shown;
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseEventScript(const std::string& text, int run,
                                                        const std::string& fileName,
                                                        std::string& error, int* lastRun) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    int section = 1;
    int highestSection = 1;
    double pendingWait = 0;  // ticks of "wait" lines not yet given to an event
    auto fail = [&](const std::string& reason) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::string rest = line.substr(first);

        double gap = kDefaultGapTicks;
        const bool explicitGap = rest[0] == '+';
        if (explicitGap) {
            size_t end = rest.find_first_of(" \t");
            std::string number =
                rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            if (!ReadTicks(number, gap))
                return fail("bad time '" + rest.substr(0, end) + "' " + kTicksRule);
            const size_t verbStart =
                end == std::string::npos ? end : rest.find_first_not_of(" \t", end);
            if (verbStart == std::string::npos) return fail("time without an event");
            rest = rest.substr(verbStart);
        }
        size_t verbEnd = rest.find_first_of(" \t");
        const std::string verb = LowerCase(rest.substr(0, verbEnd));
        std::string args;
        if (verbEnd != std::string::npos) {
            size_t argStart = rest.find_first_not_of(" \t", verbEnd);
            if (argStart != std::string::npos) args = rest.substr(argStart);
        }
        std::istringstream in(args);
        std::string extra;

        // Waits count only within their own start's events.
        if (pendingWait > 0 && section == run && verb != "wait" && verb != "run") {
            gap = pendingWait + (explicitGap ? gap : 0);
            pendingWait = 0;
        }
        std::vector<InputEvent> steps;
        auto step = [&](InputEvent::Verb v, double g) {
            InputEvent e;
            e.verb = v;
            e.gapTicks = g;
            e.line = lineNumber;
            steps.push_back(e);
            return &steps.back();
        };

        if (verb == "run") {
            int n = 0;
            if (!ReadInt(in, n) || n < 1 || (in >> extra)) return fail("run needs a start number");
            section = n;
            highestSection = std::max(highestSection, n);
            continue;
        } else if (verb == "key") {
            Key key;
            std::string lowered = LowerCase(args);
            // Trailing blanks of the line are not part of a key name.
            while (!lowered.empty() && (lowered.back() == ' ' || lowered.back() == '\t'))
                lowered.pop_back();
            std::string trimmedArgs = args.substr(0, lowered.size());
            if (trimmedArgs.size() == 1) {
                key = trimmedArgs;
            } else if (auto named = NamedKeys().find(lowered); named != NamedKeys().end()) {
                key = named->second;
            } else if (lowered.rfind("code ", 0) == 0 || lowered.rfind("scan ", 0) == 0) {
                std::istringstream number(lowered.substr(5));
                int n = -1;
                if (!ReadInt(number, n) || n < 0 || n > 255 || (number >> extra))
                    return fail("bad key code '" + trimmedArgs + "'");
                key = lowered[0] == 'c' ? Key(1, static_cast<char>(n)) : ExtendedKey(n);
            } else {
                return fail("unknown key '" + trimmedArgs + "'");
            }
            step(InputEvent::Verb::Keystroke, gap)->key = key;
        } else if (verb == "type") {
            // The text is the rest of the line as written, after one separator:
            // blanks alone are text too.
            if (verbEnd == std::string::npos || verbEnd + 1 >= rest.size())
                return fail("type needs text");
            std::string typed = rest.substr(verbEnd + 1);
            double g = gap;
            for (char c : typed) {
                step(InputEvent::Verb::Keystroke, g)->key = Key(1, c);
                g = kDefaultGapTicks;
            }
        } else if (verb == "move") {
            int x, y;
            if (!ReadInt(in, x) || !ReadInt(in, y) || (in >> extra)) return fail("move needs X Y");
            InputEvent* e = step(InputEvent::Verb::Move, gap);
            e->x = x;
            e->y = y;
        } else if (verb == "down") {
            std::string word;
            in >> word;
            auto buttons = ButtonsWord(word);
            if (!buttons || (in >> extra)) return fail("down takes left, right or both");
            step(InputEvent::Verb::Down, gap)->buttons = *buttons;
        } else if (verb == "up") {
            if (in >> extra) return fail("up takes no arguments");
            step(InputEvent::Verb::Up, gap);
        } else if (verb == "click") {
            int x = 0, y = 0;
            std::string word;
            // "click control N" and "click window N" name a spot the shell
            // places when the event runs.
            const std::streampos start = in.tellg();
            in >> word;
            const std::string spotWord = LowerCase(word);
            std::optional<Platform::ClickSpot> spot;
            if (spotWord == "control" || spotWord == "window") {
                spot = spotWord == "control" ? Platform::ClickSpot::Control
                                             : Platform::ClickSpot::Window;
                const int most = spotWord == "control" ? kMostControls : kMostSlots;
                if (!ReadInt(in, x) || x < 1 || x > most)
                    return fail("click " + spotWord + " needs a number, 1 to " +
                                std::to_string(most));
            } else {
                in.clear();
                in.seekg(start);
                if (!ReadInt(in, x) || !ReadInt(in, y)) return fail("click needs X Y");
            }
            word.clear();
            in >> word;
            auto buttons = ButtonsWord(word);
            if (!buttons || (in >> extra)) return fail("click takes left, right or both");
            InputEvent* e = step(InputEvent::Verb::Move, gap);
            e->x = x;
            e->y = y;
            if (spot) {
                e->spot = spot;
                e->where = fileName + ":" + std::to_string(lineNumber);
            }
            step(InputEvent::Verb::Down, 0)->buttons = *buttons;
            step(InputEvent::Verb::Up, kDefaultGapTicks);
        } else if (verb == "drag") {
            int x1, y1, x2, y2;
            if (!ReadInt(in, x1) || !ReadInt(in, y1) || !ReadInt(in, x2) || !ReadInt(in, y2) ||
                (in >> extra))
                return fail("drag needs X1 Y1 X2 Y2");
            InputEvent* e = step(InputEvent::Verb::Move, gap);
            e->x = x1;
            e->y = y1;
            step(InputEvent::Verb::Down, 0)->buttons = 1;
            e = step(InputEvent::Verb::Move, kDefaultGapTicks);
            e->x = x2;
            e->y = y2;
            step(InputEvent::Verb::Up, kDefaultGapTicks);
        } else if (verb == "wait") {
            double t = 0;
            std::string word;
            in >> word;
            if (!ReadTicks(word, t) || (in >> extra))
                return fail(std::string("wait needs a tick count ") + kTicksRule);
            // A wait is the same as a +T on the next line: only time passes.
            if (section == run) pendingWait += (explicitGap ? gap : 0) + t;
            continue;
        } else if (verb == "shot" || verb == "dump") {
            if (args.empty()) return fail(verb + " needs a file name");
            std::string file = args;
            while (!file.empty() && (file.back() == ' ' || file.back() == '\t')) file.pop_back();
            step(verb == "shot" ? InputEvent::Verb::Shot : InputEvent::Verb::Dump, gap)->file =
                file;
        } else if (verb == "close") {
            if (in >> extra) return fail("close takes no arguments");
            step(InputEvent::Verb::Close, gap);
        } else if (verb == "end") {
            if (in >> extra) return fail("end takes no arguments");
            step(InputEvent::Verb::End, gap);
        } else {
            return fail("unknown event '" + verb + "'");
        }
        if (section == run) events.insert(events.end(), steps.begin(), steps.end());
    }
    if (pendingWait > 0) {  // a trailing wait still holds off the end of the input
        InputEvent e;
        e.gapTicks = pendingWait;
        e.line = lineNumber;
        events.push_back(e);
    }
    if (lastRun) *lastRun = highestSection;
    return events;
}

void HeadlessBackend::Queue(std::vector<InputEvent> events) {
    events_.insert(events_.end(), events.begin(), events.end());
}

std::string HeadlessBackend::QueueScript(const std::string& text, int run) {
    std::string error;
    auto events = ParseEventScript(text, run, "events", error);
    if (!events) return error;
    Queue(std::move(*events));
    return {};
}

void HeadlessBackend::Deliver(const InputEvent& event) {
    Platform& p = *platform_;
    switch (event.verb) {
        case InputEvent::Verb::Keystroke:
            p.keys.Push(event.key);
            break;
        case InputEvent::Verb::Move: {
            int x = event.x, y = event.y;
            if (event.spot) {
                const bool control = *event.spot == Platform::ClickSpot::Control;
                const auto point = p.clickPoint ? p.clickPoint(*event.spot, event.x) : std::nullopt;
                if (!point) {
                    std::fprintf(stderr, "%s: click %s %d: %s\n", event.where.c_str(),
                                 control ? "control" : "window", event.x,
                                 control ? "the active window has no such control"
                                         : "that slot holds no window");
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
           now >= lastDeliveredSeconds_ + events_[next_].gapTicks / kTicksPerSecond) {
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
    if (const size_t lines = LinesLeft(); lines > 0)
        std::fprintf(stderr,
                     "the program ended with %zu event line%s not delivered, from line %d on\n",
                     lines, lines == 1 ? "" : "s", events_[next_].line);
}

void HeadlessBackend::Tone(int /*hertz*/, double ticks) {
    // The tone takes its length in virtual time, polled like any wait.
    const double until = Seconds() + ticks / kTicksPerSecond;
    while (Seconds() < until) Poll();
}

}  // namespace zrn
