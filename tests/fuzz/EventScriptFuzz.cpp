// SPDX-License-Identifier: MIT
// Fuzz target: the event script reader.
#include <string>

#include "platform/EventScript.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // Start 2, so that "run" sections are both kept and skipped.
    zrn::ParseEventScript(zrn::fuzz::Bytes(data, size), 2, "events", error);
    return 0;
}
