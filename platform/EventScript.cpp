// SPDX-License-Identifier: MIT
// The event-script language: reading a script into steps, and writing the lines that read back.
#include "platform/EventScript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/TextHelpers.h"

namespace zrn {

namespace {

// What "click control N" and "click window N" may name.
constexpr int kMostControls = 15;
constexpr int kMostSlots = 9;

// The keys a script may name, as the PC keyboard delivers them; the reader
// matches a name in any case, the writer writes it as spelled here.
struct NamedKey {
    std::string name;
    Key key;
};

const std::vector<NamedKey>& NamedKeys() {
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> k = {
            {"Enter", Key(1, '\r')},     {"Esc", Key(1, '\x1b')},   {"Tab", Key(1, '\t')},
            {"Backspace", Key(1, '\b')}, {"Space", Key(1, ' ')},    {"Up", ExtendedKey(72)},
            {"Down", ExtendedKey(80)},   {"Left", ExtendedKey(75)}, {"Right", ExtendedKey(77)},
            {"Home", ExtendedKey(71)},   {"End", ExtendedKey(79)},  {"PgUp", ExtendedKey(73)},
            {"PgDn", ExtendedKey(81)},   {"Ins", ExtendedKey(82)},  {"Del", ExtendedKey(83)},
            {"F11", ExtendedKey(133)},   {"F12", ExtendedKey(134)},
        };
        for (int f = 1; f <= 10; ++f) k.push_back({"F" + std::to_string(f), ExtendedKey(58 + f)});
        return k;
    }();
    return keys;
}

// `lowered` is a name already in lower case.
std::optional<Key> KeyByName(const std::string& lowered) {
    static const std::unordered_map<std::string, Key> byName = [] {
        std::unordered_map<std::string, Key> m;
        for (const NamedKey& named : NamedKeys()) m[LowerCase(named.name)] = named.key;
        return m;
    }();
    if (const auto found = byName.find(lowered); found != byName.end()) return found->second;
    return std::nullopt;
}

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
    return value <= kMostGapTicks;
}

// The words of a text between white space (the C locale's), one at a
// time, as a string stream's >> gives them: a stream and its locale would
// cost every start that reads an event script. Past the last word a read
// fails and leaves the word as it was.
class Words {
public:
    explicit Words(const std::string& text) : text_(text) {}
    bool Next(std::string& word) {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        if (at_ == text_.size()) return false;
        const size_t start = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
        word.assign(text_, start, at_ - start);
        return true;
    }
    size_t Position() const { return at_; }
    void Return(size_t position) { at_ = position; }

private:
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    std::string text_;
    size_t at_ = 0;
};

bool ReadInt(Words& in, int& value) {
    std::string word;
    if (!in.Next(word)) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

std::optional<int> ButtonsFromWord(const std::string& word) {
    const std::string w = LowerCase(word);
    if (w.empty() || w == "left") return 1;
    if (w == "right") return 2;
    if (w == "both") return 3;
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseEventScript(const std::string& text, int run,
                                                        const std::string& fileName,
                                                        std::string& error, int* lastRun) {
    std::vector<InputEvent> events;
    std::string line;
    size_t lineStart = 0;
    int lineNumber = 0;
    int section = 1;
    int highestSection = 1;
    double pendingWait = 0;  // ticks of "wait" lines not yet given to an event
    auto fail = [&](const std::string& reason) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    };
    // Lines end at LF; a last one without an end counts when it holds anything.
    while (lineStart < text.size()) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        line.assign(text, lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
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
        Words in(args);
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
            if (!ReadInt(in, n) || n < 1 || in.Next(extra)) return fail("run needs a start number");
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
            } else if (const auto named = KeyByName(lowered)) {
                key = *named;
            } else if (lowered.rfind("code ", 0) == 0 || lowered.rfind("scan ", 0) == 0) {
                Words number(lowered.substr(5));
                int n = -1;
                if (!ReadInt(number, n) || n < 0 || n > 255 || number.Next(extra))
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
            if (!ReadInt(in, x) || !ReadInt(in, y) || in.Next(extra)) return fail("move needs X Y");
            InputEvent* e = step(InputEvent::Verb::Move, gap);
            e->x = x;
            e->y = y;
        } else if (verb == "down") {
            std::string word;
            in.Next(word);
            auto buttons = ButtonsFromWord(word);
            if (!buttons || in.Next(extra)) return fail("down takes left, right or both");
            step(InputEvent::Verb::Down, gap)->buttons = *buttons;
        } else if (verb == "up") {
            if (in.Next(extra)) return fail("up takes no arguments");
            step(InputEvent::Verb::Up, gap);
        } else if (verb == "click") {
            int x = 0, y = 0;
            std::string word;
            // "click control N" and "click window N" name a spot the shell
            // places when the event runs.
            const size_t start = in.Position();
            in.Next(word);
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
                in.Return(start);
                if (!ReadInt(in, x) || !ReadInt(in, y)) return fail("click needs X Y");
            }
            word.clear();
            in.Next(word);
            auto buttons = ButtonsFromWord(word);
            if (!buttons || in.Next(extra)) return fail("click takes left, right or both");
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
                in.Next(extra))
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
            in.Next(word);
            if (!ReadTicks(word, t) || in.Next(extra))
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
            if (in.Next(extra)) return fail("close takes no arguments");
            step(InputEvent::Verb::Close, gap);
        } else if (verb == "end") {
            if (in.Next(extra)) return fail("end takes no arguments");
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

// --- the writer

namespace {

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

std::string KeyText(const Key& key) {
    const auto& keys = NamedKeys();
    if (const auto named =
            std::find_if(keys.begin(), keys.end(), [&](const NamedKey& k) { return k.key == key; });
        named != keys.end())
        return "key " + named->name;
    if (key.size() == 2 && key[0] == '\0')
        return "key scan " + std::to_string(static_cast<unsigned char>(key[1]));
    const auto code = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
    // A blank or a control code would not survive the line as it stands.
    if (code > ' ' && code < 127) return std::string("key ") + static_cast<char>(code);
    return "key code " + std::to_string(code);
}

// "+T" for a time in units of 1e-5 ticks, without trailing zeros.
std::string GapText(uint64_t units) {
    char text[48];
    std::snprintf(text, sizeof text, "+%llu.%05llu",
                  static_cast<unsigned long long>(units / 100000),
                  static_cast<unsigned long long>(units % 100000));
    std::string gap = text;
    while (gap.back() == '0') gap.pop_back();
    if (gap.back() == '.') gap.pop_back();
    return gap;
}

}  // namespace

std::string EventText(const InputEvent& step) {
    switch (step.verb) {
        case InputEvent::Verb::Keystroke:
            return KeyText(step.key);
        case InputEvent::Verb::Move:
            return "move " + std::to_string(step.x) + " " + std::to_string(step.y);
        case InputEvent::Verb::Down:
            return "down " + ButtonsWord(step.buttons);
        case InputEvent::Verb::Up:
            return "up";
        case InputEvent::Verb::Shot:
            return "shot " + step.file;
        case InputEvent::Verb::Dump:
            return "dump " + step.file;
        case InputEvent::Verb::Close:
            return "close";
        case InputEvent::Verb::End:
            return "end";
        case InputEvent::Verb::Wait:
            break;
    }
    // A wait is only time: the next line's "+T" carries it.
    return {};
}

std::string ClickSpotText(Platform::ClickSpot spot, int number, int buttons) {
    const bool control = spot == Platform::ClickSpot::Control;
    std::string click =
        std::string("click ") + (control ? "control " : "window ") + std::to_string(number);
    if ((buttons & 3) != 1) click += " " + ButtonsWord(buttons);
    return click;
}

std::string RunText(int run) { return "run " + std::to_string(run); }

void WriteTimed(uint64_t polls, const std::string& eventText,
                const std::function<void(const std::string& line)>& write) {
    if (polls == 0) {
        write("+0 " + eventText);
        return;
    }
    constexpr auto kMostUnits = static_cast<uint64_t>(kMostGapTicks) * 100000;
    uint64_t units = kQuantumTicksE5 * polls - kQuantumTicksE5 / 2;
    // A wait adds its time to the next line's exactly.
    for (; units > kMostUnits; units -= kMostUnits)
        write("wait " + std::to_string(static_cast<uint64_t>(kMostGapTicks)));
    write(GapText(units) + " " + eventText);
}

uint64_t ClickReleasePoll(uint64_t poll) {
    // As delivery decides it: the first poll whose time is at least the
    // click's time plus the default gap.
    const double due =
        static_cast<double>(poll) * kQuantumSeconds + kDefaultGapTicks / Platform::kTicksPerSecond;
    uint64_t release = poll;
    while (static_cast<double>(release) * kQuantumSeconds < due) ++release;
    return release;
}

}  // namespace zrn
