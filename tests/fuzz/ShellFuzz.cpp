// SPDX-License-Identifier: MIT
// Fuzz target: the whole shell, with the language's extension and the trace
// on, over a random script and store, driven by random events.
#include <string>

#include "platform/host/TraceFile.h"
#include "shell/StartUp.h"
#include "state/StartToken.h"
#include "tests/fuzz/FuzzHome.h"

namespace {

// Keys an event byte can stand for: the ones the system acts on.
const char* const kKeys[] = {"Enter", "Esc", "Tab", "F10", "Backspace", "e", "y",
                             "n",     "r",   "1",   "2",   "9",         "a", "Space"};

// The event script for the input's event bytes: each byte picks a verb, and
// the bytes after it its arguments, as far as there are any.
std::string EventsFrom(const std::string& bytes) {
    std::string events = "key Enter\n";
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto next = [&] { return ++i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0; };
        switch (static_cast<uint8_t>(bytes[i]) % 6) {
            case 0: {
                const int clickX = next() * 640 / 256, clickY = next() * 480 / 256;
                events += "click " + std::to_string(clickX) + " " + std::to_string(clickY) + "\n";
                break;
            }
            case 1:
                events += std::string("key ") + kKeys[next() % std::size(kKeys)] + "\n";
                break;
            case 2: {
                const int fromX = next() * 640 / 256, fromY = next() * 480 / 256;
                const int toX = next() * 640 / 256, toY = next() * 480 / 256;
                events += "drag " + std::to_string(fromX) + " " + std::to_string(fromY) + " " +
                          std::to_string(toX) + " " + std::to_string(toY) + "\n";
                break;
            }
            case 3:
                events += "type ab\n";
                break;
            case 4:
                events += "+" + std::to_string(next() % 40) + " wait 1\n";
                break;
            default:
                events += "key code " + std::to_string(next()) + "\n";
                break;
        }
    }
    return events + "+20 key F10\nkey e\nkey y\n+20 end\n";
}

}  // namespace

// The input: the script, a NUL, the store's text, a NUL, the event bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = zrn::fuzz::Bytes(data, size);
    const size_t first = input.find('\0');
    const size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const std::string script = input.substr(0, first);
    const std::string store =
        first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
    const std::string events = second == std::string::npos ? "" : input.substr(second + 1);
    zrn::fuzz::Machine machine(EventsFrom(events));
    machine.Write("scripts/shell/autorun.zsf", script);
    machine.Write("scripts/w.zsf", script);
    machine.Write("data/store.dat", store);
    if (!zrn::OpenTraceFile("trace.txt", false)) return 0;
    machine.RunToEnd([] { zrn::ShellMain(zrn::kStartToken); });
    zrn::CloseTraceFile();
    return 0;
}
