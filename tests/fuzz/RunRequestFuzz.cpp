// SPDX-License-Identifier: MIT
// Fuzz target: the launcher's reading of the run-request file.
#include <string>

#include "launcher/Launcher.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zrn::fuzz::Machine machine;
    machine.Write("cache/RUN.DAT", zrn::fuzz::Bytes(data, size));
    std::string command;
    zrn::ReadRunRequest(command);
    return 0;
}
