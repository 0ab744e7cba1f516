// SPDX-License-Identifier: MIT
// Choosing the backend from the environment.
#include "platform/Backends.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <vector>

#include "platform/EventScript.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/host/Files.h"
#include "platform/host/LineFile.h"
#include "platform/host/Process.h"
#include "platform/host/TraceFile.h"

namespace zrn {

bool ParseClock(const std::string& text, CalendarTime& time) {
    int year, month, day, hour, minute, second;
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &tail) != 6)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    time = CalendarTime{year, month, day, hour, minute, second};
    return true;
}

CalendarTime LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

// The steps of start `run` of the event script named by ZRN_EVENTS (none
// when it is unset); nothing, with `error` set, when it cannot be read.
// `known` is what an earlier read found, or is filled in by this one.
std::optional<std::vector<InputEvent>> EventsFromEnvironment(int run, std::string& error,
                                                             CheckedEventScript* known) {
    const auto events = Environment("ZRN_EVENTS");
    if (!events) return std::vector<InputEvent>{};
    std::optional<std::string> text;
    if (known && known->read && known->path == *events) {
        text = std::move(known->text);
        known->read = false;  // taken
    } else {
        // A host path, named as the host names it; a name that exists only
        // in another letter case is still found.
        text = ReadHostFile(*events);
        if (!text) text = ReadWholeFile(*events);
        if (known) *known = CheckedEventScript{*events, text, true};
    }
    if (!text) {
        error = *events + ": cannot read the event script";
        return std::nullopt;
    }
    return ParseEventScript(*text, run, *events, error);
}

std::string LoadError() {
    const char* reason = dlerror();
    return std::string("cannot load the window module: ") + (reason ? reason : "no reason given");
}

}  // namespace

// Once loaded the module stays for the life of the process: the backend's
// code is in it, and SDL may leave threads and handlers behind.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error) {
    const std::string path = ProgramDirectory() + "/" + kWindowModuleFile;
    // Every symbol bound now, so that a module that does not fit the
    // program fails here with the reason rather than later in the middle.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = LoadError();
        return nullptr;
    }
    using Entry = decltype(&ZrnOpenWindow);
    const auto open = reinterpret_cast<Entry>(dlsym(module, kWindowModuleEntry));
    if (!open) {
        error = LoadError();
        dlclose(module);
        return nullptr;
    }
    return std::unique_ptr<Backend>(open(&error));
}

namespace {

// A setting that takes one of a few words; the first is what no setting means.
struct Choice {
    const char* variable;
    std::vector<const char*> values;
};

// A misspelt value must not quietly mean the default (a "nonee" leaving the
// mouse present), in either mode.
const Choice kChoices[] = {
    {"ZRN_VIDEO", {"sdl", "headless"}}, {"ZRN_MOUSE", {"present", "none"}},
    {"ZRN_SCALE", {"integer", "fit"}},  {"ZRN_STATS", {"0", "1"}},
    {"ZRN_EXTENSIONS", {"on", "off"}},  {"ZRN_RENDER", {"software", "gl"}},
};

std::string ChoiceError(const Choice& choice) {
    const auto value = Environment(choice.variable);
    if (!value) return {};
    for (const char* allowed : choice.values)
        if (*value == allowed) return {};
    std::string words = choice.values[0];
    for (size_t i = 1; i < choice.values.size(); ++i)
        words += std::string(" or ") + choice.values[i];
    return std::string(choice.variable) + " must be " + words + ", not '" + *value + "'";
}

// Why the file a setting names cannot be written, or "". A later start of
// a session was checked at its first: a file that has stopped taking writes
// since (its reader gone) costs that start its lines, not the session.
std::string UnwritableFile(const char* variable, const std::string& path) {
    const std::string why = WhyNotWritable(path);
    if (why.empty()) return {};
    const std::string error = std::string(variable) + ": cannot write '" + path + "' (" + why + ")";
    if (StartNumberFromEnvironment() <= 1) return error;
    static std::set<std::string> said;  // the settings may be checked more than once
    if (said.insert(error).second)
        std::fprintf(stderr, "%s: nothing is written to it in this start\n", error.c_str());
    return {};
}

// The settings either program must refuse before anything starts: a value
// that is not one of the documented forms.
std::string SettingsError(CalendarTime& start) {
    for (const Choice& choice : kChoices)
        if (std::string error = ChoiceError(choice); !error.empty()) return error;
    const std::string video = Environment("ZRN_VIDEO").value_or("sdl");
    const auto clock = Environment("ZRN_CLOCK");
    if (video == "headless" && clock && !ParseClock(*clock, start))
        return "ZRN_CLOCK must be YYYY-MM-DD hh:mm:ss, not '" + *clock + "'";
    // A trace or a recording asked for and not written would pass for an
    // empty one.
    if (const auto trace = Environment("ZRN_TRACE")) {
        if (trace->empty()) return "ZRN_TRACE must name a file, or - for standard error";
        if (std::string error = UnwritableFile("ZRN_TRACE", *trace); !error.empty()) return error;
    }
    if (const auto record = Environment("ZRN_RECORD")) {
        if (record->empty() || *record == "-") return "ZRN_RECORD must name a file";
        if (video != "sdl") return "ZRN_RECORD records the window's input: it needs ZRN_VIDEO=sdl";
        if (std::string error = UnwritableFile("ZRN_RECORD", *record); !error.empty()) return error;
    }
    return {};
}

}  // namespace

std::string CheckSettingsFromEnvironment(CheckedEventScript* read) {
    CalendarTime start;
    if (std::string error = SettingsError(start); !error.empty()) return error;
    if (Environment("ZRN_VIDEO").value_or("sdl") != "headless") return {};
    std::string error;
    EventsFromEnvironment(1, error, read);
    return error;
}

namespace {

// A start number from 1: nothing for any other text.
std::optional<int> ParseStartNumber(const std::string& text) {
    char* rest = nullptr;
    const long number = std::strtol(text.c_str(), &rest, 10);
    if (text.empty() || *rest != '\0' || number < 1 || number > 1000000) return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

int StartNumberFromEnvironment() {
    const auto runText = Environment("ZRN_RUN");
    return runText ? ParseStartNumber(*runText).value_or(1) : 1;
}

std::unique_ptr<Platform> CreatePlatformFromEnvironment(std::string& error,
                                                        CheckedEventScript* checked) {
    CalendarTime start;
    error = SettingsError(start);
    if (!error.empty()) return nullptr;
    if (const auto trace = Environment("ZRN_TRACE")) {
        const bool laterStart = StartNumberFromEnvironment() > 1;
        if (!OpenTraceFile(*trace, laterStart) && !laterStart) {
            error = "ZRN_TRACE: cannot write '" + *trace + "'";
            return nullptr;
        }
    }
    const std::string video = Environment("ZRN_VIDEO").value_or("sdl");
    std::unique_ptr<Platform> platform;
    if (video == "headless") {
        int run = 1;
        if (auto runText = Environment("ZRN_RUN")) {
            // A garbled start number would silently select no events at all.
            const auto number = ParseStartNumber(*runText);
            if (!number) {
                error = "ZRN_RUN must be a start number from 1, not '" + *runText + "'";
                return nullptr;
            }
            run = *number;
        }
        auto backend = std::make_unique<HeadlessBackend>(start);
        auto events = EventsFromEnvironment(run, error, checked);
        if (!events) return nullptr;
        backend->Queue(std::move(*events));
        platform = std::make_unique<Platform>(std::move(backend));
    } else {
        auto backend = CreateSdlBackend(error);
        if (!backend) return nullptr;
        platform = std::make_unique<Platform>(std::move(backend));
    }
    if (Environment("ZRN_MOUSE") == "none") platform->mouseDriver.present = false;
    return platform;
}

}  // namespace zrn
