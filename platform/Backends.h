// SPDX-License-Identifier: MIT
// Choosing the backend from the environment (ZRN_VIDEO and friends).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace zrn {

// The event script's text as a settings check read it, by the path it was
// read from (nothing when the file could not be read).
struct CheckedEventScript {
    std::string path;
    std::optional<std::string> text;
    bool read = false;
};

// The platform for this process: headless or SDL as ZRN_VIDEO says, the
// event script of ZRN_EVENTS for the start ZRN_RUN, the clock of ZRN_CLOCK
// and the mouse of ZRN_MOUSE. Nothing (and `error` set) when the
// environment cannot be used, for example an event script that cannot be read.
// `checked`, when given, holds what the settings check read of the event
// script, taken instead of reading the file again.
std::unique_ptr<Platform> CreatePlatformFromEnvironment(std::string& error,
                                                        CheckedEventScript* checked = nullptr);

// ZRN_RUN as a start number; 1 when unset (or unusable, which the headless
// platform refuses).
int StartNumberFromEnvironment();

// For a program without a screen of its own (the launcher), which must refuse
// bad settings and a bad event script as the shell would: "" when every
// ZRN_ setting is usable and the script (headless only) is unset
// or reads well; otherwise the reason, "file:line: reason" for the script.
// `read`, when given, keeps the script's text for the platform made next.
std::string CheckSettingsFromEnvironment(CheckedEventScript* read = nullptr);

// Reads the ZRN_CLOCK form "YYYY-MM-DD hh:mm:ss"; false when the text is not one.
bool ParseClock(const std::string& text, CalendarTime& time);

// The host's local date and time now, for the backends on the real clock.
CalendarTime LocalTimeNow();

// The SDL window backend; nothing when SDL cannot start. The window lives in
// a module beside the program, loaded only here: SDL and the many libraries
// behind it would otherwise cost every start, headless ones too.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error);

// The module's file name, in the program's own directory.
inline constexpr const char* kWindowModuleFile = "zrnwindow.so";

// The module's one entry, found by this name: a new window backend, or
// nothing with `error` set. It uses the program's own platform code.
extern "C" Backend* ZrnOpenWindow(std::string* error);
inline constexpr const char* kWindowModuleEntry = "ZrnOpenWindow";

}  // namespace zrn
