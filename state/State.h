// SPDX-License-Identifier: MIT
// The shell's shared state: the slot table, the active slot, the control
// tables, the home directory, the desktop colour and the cancel flag.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/TextHelpers.h"

namespace zrn {

constexpr int kScriptSlots = 9;    // slots 1..9 hold scripts
constexpr int kInternalSlot = 10;  // never holds a script
constexpr int kControls = 15;      // controls 1..15 of the active window
constexpr size_t kFileNameWidth = 100;
constexpr size_t kTitleWidth = 25;

inline const std::string kProductName = "The Zarno GUI";
inline const std::string kVersion = "0.9.4";
inline const std::string kAutorunScript = "scripts\\shell\\autorun.zsf";
inline const std::string kAuthorCredit = "the Zarno developers";

struct ScriptSlot {
    std::string FileName = std::string(kFileNameWidth, '\0');  // fixed width
    int16_t Top = 0;
    int16_t Left = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    std::string Title = std::string(kTitleWidth, '\0');  // fixed width
    int16_t ZOrder = 0;
    int16_t Modal = 0;
};

struct ControlRecord {
    int16_t Top = 0;
    int16_t Left = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t State = 0;
    int16_t Reserved = 0;
    int16_t Kind = 0;
};

enum ControlKind : int16_t {
    kNoControl = 0,
    kButton = 1,
    kTextBox = 2,
    kLabel = 3,
    kIcon = 4,
    kCheckBox = 5,
    kRadioButton = 6,
    kFrame = 7,
};

// A window's controls held in memory because its state files could not be
// written; brought back by the next load of that slot instead of the files.
struct ParkedControls {
    std::array<ControlRecord, kControls + 1> controls{};
    std::array<std::string, kControls + 1> controlText{};
    std::array<std::string, kControls + 1> reservedText{};
};

// Script variables by name in capitals; a value is at most 255 characters.
using Variables = std::map<std::string, std::string>;
constexpr size_t kMostValueCharacters = 255;

// Index 0 of every table is unused so that numbers index directly.
struct ShellState {
    std::array<ScriptSlot, kInternalSlot + 1> slots{};
    int16_t activeSlot = 0;
    std::array<ControlRecord, kControls + 1> controls{};
    std::array<std::string, kControls + 1> controlText{};
    std::array<std::string, kControls + 1> reservedText{};
    std::string home;
    // The same directory exactly as the host names it, without the "\"
    // added for the system: the base of the host paths built from the home
    // ("" is the current directory).
    std::string homeOnHost;
    int16_t desktopColour = 0;
    int16_t cancel = 0;
    bool shuttingDown = false;  // a shutdown is running its unload subs
    // How many times a script was put into each slot: a sub or an edit
    // that outlives a visit to the task manager goes on only while its own
    // script, not a newer one in the same slot, is there.
    std::array<uint32_t, kInternalSlot + 1> loads{};
    std::array<std::optional<ParkedControls>, kInternalSlot + 1> parked{};  // by slot
    // By slot: cursor hides of its script's GUI.HIDECURSOR not yet shown back.
    std::array<int16_t, kInternalSlot + 1> cursorHides{};
    // The language's extension: off, its statement words are unknown again
    // and "%name%" stays as written (ZRN_EXTENSIONS=off).
    bool extensions = true;
    Variables variables;
    // By slot: GUI.TIMER's period in ticks (0 none) and the tick count at
    // which its timer_tick sub is next due.
    std::array<int16_t, kInternalSlot + 1> timerTicks{};
    std::array<uint32_t, kInternalSlot + 1> timerDue{};
    // The message box's lines while it waits for a key ("" when none is
    // shown), for a host that reads the screen out in words.
    std::string messageShown;
};

// The one shell state of the program.
namespace detail {
extern ShellState shellState;
}
// Inline: statements ask at every line.
inline ShellState& Shell() { return detail::shellState; }
// Back to the state of a fresh start (tests).
void ResetShell();

// Fixed-width fields: padded with blanks, cut at the width.
std::string FixedWidth(const std::string& text, size_t width);
// Trailing blanks (code 32 only) removed.
std::string TrimRight(const std::string& text);
// Blanks removed at both ends.
std::string TrimBlanks(const std::string& text);

// A slot is in use when its FileName without trailing blanks is not empty.
bool SlotInUse(int slot);
// True while the script that was in `slot` at load number `load` is still there.
bool SameScriptIn(int slot, uint32_t load);
// The version line: "The Zarno GUI v. 0.9.4".
std::string VersionLine();

}  // namespace zrn
