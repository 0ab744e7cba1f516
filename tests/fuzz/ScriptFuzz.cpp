// SPDX-License-Identifier: MIT
// Fuzz target: a whole script as the autorun script and as a window's,
// through start-up, clicks, typing, the task manager and shutdown.
#include "shell/StartUp.h"
#include "state/StartToken.h"
#include "tests/fuzz/FuzzHome.h"

namespace {

const char* const kEvents =
    "key Enter\nclick 320 240\nclick 150 150\nclick 200 130\ndrag 150 105 300 300\n"
    "key Tab\nclick 420 300\ntype hi\nkey Enter\nkey Esc\nkey F10\nkey Esc\n"
    "key F10\nkey e\nkey y\n+20 end\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script = zrn::fuzz::Bytes(data, size);
    zrn::fuzz::Machine machine(kEvents);
    machine.Write("scripts/shell/autorun.zsf", script);
    machine.Write("scripts/w.zsf", script);
    machine.RunToEnd([] { zrn::ShellMain(zrn::kStartToken); });
    return 0;
}
