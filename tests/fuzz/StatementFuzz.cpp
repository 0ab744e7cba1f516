// SPDX-License-Identifier: MIT
// Fuzz target: one statement line, parsed and run in the active window of a
// started desktop of two windows.
#include "platform/host/Files.h"
#include "script/Interpreter.h"
#include "shell/StartUp.h"
#include "state/State.h"
#include "tests/fuzz/FuzzHome.h"

namespace {

// Keys for the splash and any message box, then the end of the run.
const char* const kEvents = "key Enter\n+20 key Enter\n+20 key Enter\n+20 key Enter\n+200 end\n";
const char* const kAutorun = "sub script_load\r\nLOAD a.zsf\r\nLOAD b.zsf\r\nend sub\r\n";
const char* const kWindow =
    "sub script_load\r\nGUI.SETWINDOW Fuzz, 100, 80, 300, 200\r\n"
    "GUI.SETCONTROL 1, BUTTON, OK, 10, 10, 60, 20\r\n"
    "GUI.SETCONTROL 2, TEXTBOX, text, 10, 40, 100, 20\r\nend sub\r\n"
    "$LabelSet here\r\nsub control1_click\r\nend sub\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line = zrn::fuzz::Bytes(data, size);
    line = line.substr(0, line.find_first_of("\r\n"));  // a script line holds no line end
    zrn::fuzz::Machine machine(kEvents);
    machine.Write("scripts/shell/autorun.zsf", kAutorun);
    machine.Write("scripts/a.zsf", kWindow);
    machine.Write("scripts/b.zsf", kWindow);
    machine.RunToEnd([&] {
        if (zrn::StartUp() != zrn::kStartUpSucceeded) return;
        const int reader = zrn::FreeFile();
        const auto& slot = zrn::Shell().slots[static_cast<size_t>(zrn::Shell().activeSlot)];
        zrn::OpenFile(reader, zrn::TrimRight(slot.FileName), zrn::FileMode::Input);
        zrn::ExecuteLine(line, reader);
    });
    return 0;
}
