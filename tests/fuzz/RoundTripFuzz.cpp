// SPDX-License-Identifier: MIT
// Fuzz target: what the shell writes, read back as its readers read it: a
// RUN command line through the run-request file to the launcher, and a
// window's controls through its two state files.
#include <string>

#include "launcher/Launcher.h"
#include "script/Interpreter.h"
#include "script/Parse.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "tests/fuzz/FuzzHome.h"

namespace {

// The command RUN leaves, as the launcher reads it back.
void RunRequestRoundTrip(const std::string& text) {
    zrn::fuzz::Machine machine;
    machine.OneWindow();
    const std::string line = "RUN " + text;
    const std::string command = zrn::TrimBlanks(zrn::ParseStatement(line, {}).args[1]);
    machine.RunToEnd([&] { zrn::ExecuteLine(line, 0); });
    std::string read;
    zrn::ReadRunRequest(read);
    if (read != command) __builtin_trap();
}

// Controls and texts set from the bytes, parked and brought back.
void StateFilesRoundTrip(const std::string& bytes) {
    zrn::fuzz::Machine machine;
    machine.OneWindow();
    zrn::ShellState& shell = zrn::Shell();
    size_t at = 0;
    const auto next = [&] { return at < bytes.size() ? static_cast<uint8_t>(bytes[at++]) : 0; };
    for (size_t control = 1; control <= zrn::kControls; ++control) {
        int16_t* fields[] = {&shell.controls[control].Top,   &shell.controls[control].Left,
                             &shell.controls[control].Width, &shell.controls[control].Height,
                             &shell.controls[control].State, &shell.controls[control].Reserved,
                             &shell.controls[control].Kind};
        for (int16_t* field : fields) *field = static_cast<int16_t>(next() | next() << 8);
        // A text never holds a line end: it comes from a script line or from typing.
        std::string& text = shell.controlText[control];
        for (size_t length = next() % 8; length > 0; --length) {
            const char c = static_cast<char>(next());
            if (c != '\r' && c != '\n') text += c;
        }
    }
    const auto controls = shell.controls;
    const auto texts = shell.controlText;
    zrn::SaveWindowState();
    zrn::LoadWindowState();
    for (size_t control = 1; control <= zrn::kControls; ++control) {
        const zrn::ControlRecord& a = shell.controls[control];
        const zrn::ControlRecord& b = controls[control];
        if (a.Top != b.Top || a.Left != b.Left || a.Width != b.Width || a.Height != b.Height ||
            a.State != b.State || a.Reserved != b.Reserved || a.Kind != b.Kind)
            __builtin_trap();
    }
    if (shell.controlText != texts) __builtin_trap();
}

}  // namespace

// The input: the command line's text up to the first line end, then the
// bytes the controls are made of.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = zrn::fuzz::Bytes(data, size);
    const size_t end = input.find_first_of("\r\n");
    RunRequestRoundTrip(input.substr(0, end));
    StateFilesRoundTrip(end == std::string::npos ? "" : input.substr(end + 1));
    return 0;
}
