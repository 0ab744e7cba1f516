// SPDX-License-Identifier: MIT
// The design view's side of the program: a window and its controls as the running shell holds
// them, and a statement line's arguments where they stand in the line.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "platform/TextHelpers.h"
#include "platform/web/Page.h"
#include "script/Language.h"
#include "script/Parse.h"
#include "state/State.h"
#include "ui/Geometry.h"

namespace zrn {

namespace {

void AppendText(std::string& json, const std::string& cp437) {
    AppendJsonString(json, Utf8FromCp437(cp437), JsonBytes::Utf8);
}

void AppendRect(std::string& json, const char* name, const ScreenRect& r) {
    json += ",\"";
    json += name;
    json += "\":[" + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," +
            std::to_string(r.x2) + "," + std::to_string(r.y2) + "]";
}

void AppendNumber(std::string& json, const char* name, int value) {
    json += ",\"";
    json += name;
    json += "\":" + std::to_string(value);
}

std::string KindWordOf(int16_t kind) {
    for (const KindEntry& entry : KindTable())
        if (entry.kind == kind) return std::string(entry.word);
    return {};
}

// The slot whose script is `path` ("SCRIPTS\NAME.zsf"), letter case aside; 0 for none.
int SlotOf(const std::string& path) {
    const std::string wanted = LowerCase(TrimRight(FixedWidth(path, kFileNameWidth)));
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        if (LowerCase(TrimRight(Shell().slots[static_cast<size_t>(slot)].FileName)) == wanted)
            return slot;
    return 0;
}

}  // namespace

}  // namespace zrn

// The window of the script `path` (as LOAD names it: "SCRIPTS\NAME.zsf", code page 437) as the
// running shell holds it, as JSON: {"ready": false} while start-up still runs the autorun
// script; then {"ready": true, "slot": N (0: no window of that script), "active": whether its
// controls are in the tables, "title", "left", "top", "width", "height", "window", "client",
// "title_band" (rectangles [x1, y1, x2, y2], inclusive, on the screen), "controls": [{"n",
// "kind" (its word), "left", "top", "width", "height", "text", "rect"}]} (controls only when
// active). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zrn_design_state(const char* path) {
    using namespace zrn;
    static std::string json;
    const ShellState& shell = Shell();
    const bool autorunRan = shell.loads[kScriptSlots] > 0;
    const bool autorunThere =
        LowerCase(TrimRight(shell.slots[kScriptSlots].FileName)) == kAutorunScript;
    if (!autorunRan || autorunThere) return "{\"ready\":false}";
    const int slot = SlotOf(path);
    json = "{\"ready\":true";
    AppendNumber(json, "slot", slot);
    if (slot == 0) return (json += "}").c_str();
    const ScriptSlot& window = shell.slots[static_cast<size_t>(slot)];
    const bool active = shell.activeSlot == slot;
    json += ",\"active\":";
    json += active ? "true" : "false";
    json += ",\"title\":";
    AppendText(json, TrimRight(window.Title));
    AppendNumber(json, "left", window.Left);
    AppendNumber(json, "top", window.Top);
    AppendNumber(json, "width", window.Width);
    AppendNumber(json, "height", window.Height);
    AppendRect(json, "window", WindowRect(window));
    AppendRect(json, "client", ClientRect(window));
    AppendRect(json, "title_band", TitleBandRect(window));
    json += ",\"controls\":[";
    bool first = true;
    for (size_t n = 1; active && n <= kControls; ++n) {
        const ControlRecord& record = shell.controls[n];
        if (record.Kind == kNoControl) continue;
        json += first ? "{" : ",{";
        first = false;
        json += "\"n\":" + std::to_string(n) + ",\"kind\":";
        AppendJsonString(json, KindWordOf(record.Kind), JsonBytes::Utf8);
        AppendNumber(json, "left", record.Left);
        AppendNumber(json, "top", record.Top);
        AppendNumber(json, "width", record.Width);
        AppendNumber(json, "height", record.Height);
        json += ",\"text\":";
        AppendText(json, shell.controlText[n]);
        AppendRect(json, "rect", ControlRectIn(window, record));
        json += "}";
    }
    json += "]}";
    return json.c_str();
}

namespace zrn {

namespace {

struct Span {
    size_t from = 0, to = 0;  // the argument as written, its trailing blanks left out
    std::string value;        // what cutting it gives, as the parser cuts
    bool quoted = false;
};

// Where each argument of `line` (tabs already blanks) stands, cut by the parser's rules:
// commas outside quotes end an argument, one blank after a comma is skipped, quotes are
// dropped, two apostrophes give a quote. Placeholders are left as written.
std::vector<Span> ArgumentSpans(const std::string& line, bool& openQuote) {
    std::vector<Span> spans;
    openQuote = false;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return spans;
    const size_t end = line.find_last_not_of(' ') + 1;
    const size_t blank = line.find(' ', first);
    if (blank == std::string::npos || blank >= end) return spans;
    Span building{blank + 1, blank + 1, {}, false};
    bool inQuotes = false;
    for (size_t at = blank + 1; at <= end; ++at) {
        const char c = at == end ? ',' : line[at];
        if (c == ',' && !inQuotes) {
            building.to = at;
            while (building.to > building.from && line[building.to - 1] == ' ') --building.to;
            building.value = TrimRight(building.value);
            spans.push_back(building);
            size_t next = at + 1;
            if (next < end && line[next] == ' ') {
                ++next;
                ++at;
            }
            building = {next, next, {}, false};
        } else if (c == '"') {
            inQuotes = !inQuotes;
            building.quoted = true;
        } else if (c == '\'' && at + 1 < end && line[at + 1] == '\'') {
            building.value += '"';
            ++at;
        } else {
            building.value += c;
        }
    }
    openQuote = inQuotes;
    return spans;
}

}  // namespace

}  // namespace zrn

// A statement line's command word and arguments as JSON: {"command", "open" (a quote left
// open), "exact" (every span gives what the interpreter's own parser gives), "args": [{"value",
// "from", "to", "quoted", "placeholder"}]}; `from` and `to` count the line's bytes, texts in
// UTF-8. `%guiver%` is left as written, as no other placeholder is filled in. Valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zrn_statement_arguments(const char* cp437, int length) {
    using namespace zrn;
    static std::string json;
    std::string line(cp437, static_cast<size_t>(length));
    for (char& c : line)
        if (c == '\t') c = ' ';
    const Statement statement = ParseStatement(line, PlaceholderValues{});
    bool open = false;
    const std::vector<Span> spans = ArgumentSpans(line, open);
    bool exact = !open && statement.argumentCount == static_cast<int>(spans.size());
    json = "{\"command\":";
    AppendText(json, statement.command);
    json += ",\"open\":";
    json += open || statement.quoteLeftOpen ? "true" : "false";
    json += ",\"args\":[";
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        const bool placeholder = span.value.find('%') != std::string::npos;
        // The parser fills in %guiver%; any other difference is a rule this cut lacks.
        if (!placeholder && (i + 1 > kMaxArguments || statement.args[i + 1] != span.value))
            exact = false;
        if (i > 0) json += ',';
        json += "{\"value\":";
        AppendText(json, span.value);
        json += ",\"from\":" + std::to_string(span.from) + ",\"to\":" + std::to_string(span.to);
        json += ",\"quoted\":";
        json += span.quoted ? "true" : "false";
        json += ",\"placeholder\":";
        json += placeholder ? "true" : "false";
        json += "}";
    }
    json += "],\"exact\":";
    json += exact ? "true" : "false";
    json += "}";
    return json.c_str();
}
