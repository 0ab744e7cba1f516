// SPDX-License-Identifier: MIT
// The state dump of the headless harness: the shell and the screens as JSON.
#include "shell/Dump.h"

#include <cmath>
#include <cstdio>

#include "platform/FloatMath.h"
#include "platform/Platform.h"
#include "platform/TextHelpers.h"
#include "state/State.h"

namespace zrn {

namespace {

// Each byte b becomes the code point U+00bb, so Latin-1 decoding gives the bytes back.
void AppendText(std::string& out, const std::string& text) {
    AppendJsonString(out, text, JsonBytes::CodePoints);
}

// The name goes in unescaped, so it must need no JSON escaping. Pass `comma` as false for the last
// member of an object, since JSON allows no trailing comma.
void AppendField(std::string& out, const char* name, long value, bool comma = true) {
    out += '"';
    out += name;
    out += "\": ";
    out += std::to_string(value);
    if (comma) out += ", ";
}

// Ends in a comma every time, so another member has to follow it in the same object.
void AppendTextField(std::string& out, const char* name, const std::string& text) {
    out += '"';
    out += name;
    out += "\": ";
    AppendText(out, text);
    out += ", ";
}

}  // namespace

// The JSON is put together by hand in one pass, so each piece relies on the separator left by the
// one before. When adding a member, check the comma on both sides of it.
std::string DumpState() {
    const ShellState& shell = Shell();
    Platform& sys = Sys();
    std::string out = "{\n";
    out += "\"mode\": ";
    out += sys.mode == ScreenMode::Graphics ? "\"graphics\"" : "\"text\"";
    out += ",\n";
    AppendField(out, "active", shell.activeSlot);
    AppendField(out, "desktop_colour", shell.desktopColour);
    AppendTextField(out, "home", shell.home);
    AppendField(out, "cancel", shell.cancel);
    // The comma before this member came from the "cancel" field, so only the line break is added
    // here.
    out += "\n\"slots\": [\n";
    // Index 0 is left out, and the internal slot is the last one listed. Slots not in use are
    // written too, so slot n is at position n - 1 of the array.
    for (int i = 1; i <= kInternalSlot; ++i) {
        const ScriptSlot& s = shell.slots[static_cast<size_t>(i)];
        out += "  {";
        AppendField(out, "slot", i);
        // The title is padded with blanks to a fixed width; trimming the right end drops the
        // padding but keeps leading blanks.
        AppendTextField(out, "file", TrimRight(s.FileName));
        AppendTextField(out, "title", TrimRight(s.Title));
        AppendField(out, "left", s.Left);
        AppendField(out, "top", s.Top);
        AppendField(out, "width", s.Width);
        AppendField(out, "height", s.Height);
        AppendField(out, "zorder", s.ZOrder);
        AppendField(out, "modal", s.Modal);
        // This is the interval set by the script, with 0 for a stopped timer, not the tick at
        // which it is next due.
        AppendField(out, "timer", shell.timerTicks[static_cast<size_t>(i)], false);
        out += i < kInternalSlot ? "},\n" : "}\n";
    }
    out += "],\n\"controls\": [\n";
    for (int i = 1; i <= kControls; ++i) {
        const ControlRecord& c = shell.controls[static_cast<size_t>(i)];
        out += "  {";
        AppendField(out, "n", i);
        AppendField(out, "kind", c.Kind);
        AppendField(out, "left", c.Left);
        AppendField(out, "top", c.Top);
        AppendField(out, "width", c.Width);
        AppendField(out, "height", c.Height);
        AppendField(out, "state", c.State);
        // Written out here because AppendTextField would leave a comma before the closing brace.
        out += "\"text\": ";
        AppendText(out, shell.controlText[static_cast<size_t>(i)]);
        out += i < kControls ? "},\n" : "}\n";
    }
    out += "],\n\"cursor_visible\": ";
    out += sys.CursorShown() ? "true" : "false";
    out += ",\n\"text_rows\": [\n";
    for (int row = 1; row <= kTextRows; ++row) {
        out += "  ";
        AppendText(out, sys.text.RowText(row));
        out += row < kTextRows ? ",\n" : "\n";
    }
    // One array of numbers a row, in the order of "text_rows": the attribute of row 2, column 5 is
    // at [1][4].
    out += "],\n\"text_attrs\": [\n";
    for (int row = 1; row <= kTextRows; ++row) {
        out += "  [";
        for (int column = 1; column <= kTextColumns; ++column) {
            out += std::to_string(sys.text.Cell(row, column).attribute);
            if (column < kTextColumns) out += ',';
        }
        out += row < kTextRows ? "],\n" : "]\n";
    }
    out += "],\n\"tones\": [";
    // The loop has no index to test, so this flag puts the separator before each pair but the
    // first: 440 for 2 ticks and 880 for 4 give [[440, 2], [880, 4]].
    bool first = true;
    for (const auto& [hertz, ticks] : sys.tones) {
        if (!first) out += ", ";
        first = false;
        out += "[" + std::to_string(hertz) + ", " + std::to_string(ticks) + "]";
    }
    out += "],\n";
    // Read without polling, so that taking a dump does not move the clock.
    out += "\"ticks\": " + std::to_string(static_cast<long>(
                               Floor(sys.backend().Seconds() * Platform::kTicksPerSecond)));
    out += ",\n\"variables\": {";
    for (auto it = shell.variables.begin(); it != shell.variables.end(); ++it) {
        // The separator goes before each entry, so the last one leaves no comma behind.
        out += it == shell.variables.begin() ? "\n  " : ",\n  ";
        AppendText(out, it->first);
        out += ": ";
        AppendText(out, it->second);
    }
    // With no variables the braces close on the same line, as {}.
    out += shell.variables.empty() ? "}" : "\n}";
    out += "\n}\n";
    return out;
}

}  // namespace zrn
